// Built into every program of a sanitizer build, so a run by hand gets the same options as the test command.
//
// intercept_tls_get_addr=0: the sanitizer runtime of this compiler takes any dynamic TLS block that happens to
// start 16 bytes into a page for a block with an old-glibc header, and reads a start and size from the two words
// before it. Such blocks are ordinary heap blocks here (the GL driver's libraries make them), so whether one lands
// there depends on the run's environment; when it does, the leak checker's scan at exit follows the made-up range
// and its tracer dies with signal 11. Without the interceptor the blocks are still found through the heap, so leak
// checks stay whole.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
