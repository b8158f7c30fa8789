// A loadable library that is no plug-in: it exports no entry point.
#ifdef _WIN32
#define NO_ENTRY_EXPORT __declspec(dllexport)
#else
#define NO_ENTRY_EXPORT __attribute__((visibility("default")))
#endif

extern "C" NO_ENTRY_EXPORT int notAPlugin() { return 42; }
