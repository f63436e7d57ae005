#include "TKLogFile.h"
#include "XDebug.h"
#include "XErr.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

TEST(XErr, MessagesOfTheFamily)
{
    struct Case {
        const char* expected;
        std::function<void()> raise;
    };
    const Case cases[] = {
        {"X runtime error", [] { throw XErr(); }},
        {"given", [] { throw XErr("given"); }},
        {"X runtime error", [] { throw XOSErr(-36); }},
        {"file io error", [] { throw XFileErr(-43); }},
        {"file read error", [] { throw XFileReadErr(-39); }},
        {"file write error", [] { throw XFileWriteErr(-34); }},
        {"file create error", [] { throw XFileCreateErr(-48); }},
        {"file open error", [] { throw XFileOpenErr(-43); }},
        {"out of heap memory", [] { throw XMemoryErr(-108); }},
        {"resource error", [] { throw XResErr(-192); }},
        {"resource not found", [] { throw XResNotFoundErr(-192); }},
        {"launch application error", [] { throw XLaunchAppErr(-600); }},
        {"hardware failure", [] { throw XHardwareFailure(); }},
        {"file format error", [] { throw XFileFormatErr(); }},
        {"file version error", [] { throw XFileVersionErr(7); }},
        {"function Open failes with error 3", [] { throw XFuncErr("Open", 3); }},
        {"function Foo failes with error -50", [] { throw XFuncErr("Foo", -50); }},
        {"name.GetLength() < 256", [] { throw XAssertion("name.GetLength() < 256"); }},
        {"not implemented", [] { throw not_implemented(); }},
        {"not supported", [] { throw not_supported(); }},
    };
    for (const auto& c : cases) {
        try {
            c.raise();
            FAIL() << c.expected;
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), c.expected);
        }
    }
    const XFileErr file(-43);
    EXPECT_EQ(file.GetStatus(), -43);
    const XFuncErr func("Open", 3);
    EXPECT_EQ(func.GetFunction(), "Open");
    EXPECT_EQ(func.GetCode(), 3);
    EXPECT_EQ(XFileVersionErr(9).GetVersion(), 9);
    const XTKError tk("CCCamera::Connect()", TKError(tk_fourcc("CAPL"), 1013));
    EXPECT_EQ(tk.GetError().Domain(), tk_fourcc("CAPL"));
    EXPECT_EQ(tk.GetError().Code(), 1013);
}

TEST(XErr, ClassesCatchAcrossLibraries)
{
    // Thrown inside the Toolkit library, caught here by the classes exported
    // from the Diagnostic library.
    TempFolder tmp;
    TKLogFile log(pathOf(tmp / "no/such/folder/log"));
    try {
        log.Open();
        FAIL();
    } catch (const XOSErr& e) {
        EXPECT_EQ(e.GetStatus(), -43);
        EXPECT_NE(dynamic_cast<const XFileOpenErr*>(&e), nullptr);
    }
}

TEST(XErr, LoggingFormats)
{
    TempFolder tmp;
    SetDebugLogFile(pathOf(tmp / "log"));
    LogException(XFileOpenErr(-43), "Toolkit/MacOS/TKPath", 122);
    LogException(XFileErr(-43), tk_fourcc("CAPL"), "File", 7);
    LogException(XFileErr(-43), -43, "File", 8);
    LogAssertion(XAssertion("name.GetLength() < 256"), "Toolkit/Common/TKFileSequenceName", 21);
    try {
        tk_raise(XFileFormatErr(), "Raiser", 3);
    } catch (const XErr&) {
    }
    SetDebugLogFile(TKPath());
    const std::string text = readFile(tmp / "log");
    for (const char* line : {
             "Toolkit/MacOS/TKPath(122) : Exception (file open error)\n",
             "File(7) : Exception (file io error; err='CAPL'(1128353868))\n",
             "File(8) : Exception (file io error; err=-43)\n",
             "Toolkit/Common/TKFileSequenceName(21) : Assertion failed (name.GetLength() < 256)\n",
             "Raiser(3) : Exception (file format error)\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line << "in:\n" << text;
}
