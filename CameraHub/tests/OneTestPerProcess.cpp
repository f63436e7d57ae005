// The main of the camera core's tests: every test runs in a process of its own.
//
// The camera core's plug-in managers are made on first use, load their
// plug-ins then and stay for the life of the process (a later CCLayer::Init
// finds them and loads nothing), while each test starts the core on plug-in
// folders of its own. CTest runs one test per entry; run directly and asked
// for more than one test, this program runs itself once per test, with the
// same arguments and a filter naming that test, and sums the results up.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Set in the processes this program starts, each of which runs its tests.
constexpr const char* kChildVariable = "TARVIK_ONE_TEST_PER_PROCESS";

// Runs this program with the given arguments; answers its exit status (-1
// when it could not start or did not exit normally) and, when asked, its
// standard output.
int runSelf(const std::vector<std::string>& arguments, std::string* output)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output != nullptr) {
        if (pipe(pipeEnds) != 0)
            return -1;
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    }
    pid_t child = -1;
    const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output != nullptr) {
        close(pipeEnds[1]);
        if (spawned == 0) {
            char chunk[4096];
            for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
                output->append(chunk, std::size_t(n));
        }
        close(pipeEnds[0]);
    }
    if (spawned != 0)
        return -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The full names of the tests that the arguments select, from the program's
// own listing ("Suite." lines, then an indented line per test; either may end
// in a comment naming its parameter).
std::vector<std::string> selectedTests(std::vector<std::string> arguments)
{
    arguments.push_back("--gtest_list_tests");
    std::string listing;
    if (runSelf(arguments, &listing) != 0)
        return {};
    std::vector<std::string> tests;
    std::string suite;
    std::size_t start = 0;
    while (start < listing.size()) {
        std::size_t end = listing.find('\n', start);
        if (end == std::string::npos)
            end = listing.size();
        const std::string line = listing.substr(start, end - start);
        start = end + 1;
        if (line.empty())
            continue;
        const bool indented = line[0] == ' ';
        const std::size_t first = line.find_first_not_of(' ');
        const std::string name = line.substr(first, line.find(' ', first) - first);
        if (!indented)
            suite = name;
        else if (!suite.empty())
            tests.push_back(suite + name);
    }
    return tests;
}

// Whether a filter names exactly one test, as CTest's are.
bool namesOneTest(const std::string& filter)
{
    return !filter.empty() && filter.find_first_of("*?:-") == std::string::npos;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv, argv + argc);
    testing::InitGoogleTest(&argc, argv);
    if (std::getenv(kChildVariable) != nullptr || testing::GTEST_FLAG(list_tests) ||
        namesOneTest(testing::GTEST_FLAG(filter)))
        return RUN_ALL_TESTS();

    setenv(kChildVariable, "1", 1);
    const std::vector<std::string> tests = selectedTests(arguments);
    if (tests.empty()) {
        std::fprintf(stderr, "%s: no test selected, or the test list could not be read\n", argv[0]);
        return 1;
    }
    std::vector<std::string> failed;
    for (const std::string& test : tests) {
        std::vector<std::string> one = arguments;
        one.push_back("--gtest_filter=" + test);
        std::fflush(stdout);
        if (runSelf(one, nullptr) != 0)
            failed.push_back(test);
    }
    std::printf("[==========] %zu tests, each in a process of its own: %zu passed, %zu failed\n", tests.size(),
                tests.size() - failed.size(), failed.size());
    for (const std::string& test : failed)
        std::printf("[  FAILED  ] %s\n", test.c_str());
    return failed.empty() ? 0 : 1;
}
