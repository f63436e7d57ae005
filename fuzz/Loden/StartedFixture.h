// A fixture of the Loden back's tests started outside a test, once per fuzz
// target process: set up and started (a back plugged and connected) on first
// use, torn down when the process ends. Starting inside the constructor makes
// the statics the start creates outlive the fixture, so that the teardown
// still finds them.
#pragma once

#include <cstdlib>

template <class Fixture>
class StartedFixture : public Fixture {
public:
    template <class Start>
    explicit StartedFixture(Start start)
    {
        this->SetUp();
        start(static_cast<Fixture&>(*this));
    }
    ~StartedFixture() override { this->TearDown(); }
    void TestBody() override {}

    // Ends the process when the fixture could not be started: no input can
    // reach the readers then.
    void Require(bool ready) const
    {
        if (!ready)
            std::abort();
    }
};
