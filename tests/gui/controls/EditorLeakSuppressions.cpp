// Leaks that are not ours, for the tests that open real windows:
// fontconfig keeps its default configuration to the end of the process, and
// cairo's X11 back end keeps a small record per display from uploads through
// shared memory (MIT-SHM) that closing the display does not free (gone when
// the X server offers no MIT-SHM). The unwinder stops inside libcairo, so
// only the library's name can match; the toolkit's own tests keep checking
// the cairo objects it creates.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVANE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(MORVANE_ASAN)
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libcairo.so\n";
}
#endif
