// Run-time defaults of the programs in the AddressSanitizer tree; options
// given in ASAN_OPTIONS still override them.
//
// intercept_tls_get_addr=0: this compiler's sanitizer runtime records the
// bounds of every thread-local block that a loaded module's code asks for,
// and for a block that starts 16 bytes into a page it reads those bounds
// from a header it expects just before the block. The C library here keeps
// no such header, so a block that lands there is recorded with bounds read
// from whatever memory precedes it; the leak check at the program's end then
// scans that range and crashes ("Tracer caught signal 11"), failing a
// program whose tests all passed. Without the interception those blocks are
// not scanned as roots of live memory; nothing the programs still hold at
// their end is reachable only from them.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options();

extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
