// The window tests load the system's GL, X11 and D-Bus libraries, which keep memory
// until exit on purpose (and Mesa's driver is unloaded before the leak check can name
// it). Leak checking is off for this test program only; AddressSanitizer's other checks
// and UndefinedBehaviorSanitizer stay on. The gravewick child gets the same setting
// from the test's environment.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
