// Leak-checker defaults of the sanitizer build of the game binary.
//
// The system's D-Bus library keeps one allocation for the life of the
// process and never frees it (SDL's video and input set-up open a D-Bus
// connection in a window). The leak checker would report it at every
// windowed exit and fail the run, hiding our own leaks behind a known one;
// this names that library alone, so a leak in our code still fails.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
