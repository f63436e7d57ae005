// A real run-time-loaded module for the plug-in loader's tests.
extern "C" __attribute__((visibility("default"))) int TestBundleAnswer() { return 42; }
extern "C" __attribute__((visibility("default"))) const char* TestBundleName() { return "TKTestBundle"; }
