// Sanitizer builds of our host and tests: leaks that are not ours.
// fontconfig keeps its default configuration to the end of the process.
// With real windows, cairo's X11 back end also keeps a small record per
// display from uploads through shared memory (MIT-SHM) that closing the
// display does not free; the unwinder stops inside libcairo, so only the
// library's name can match. Programs without windows keep checking the
// cairo objects the toolkit creates. Every other leak still fails the run.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVANE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(MORVANE_ASAN)
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
#if defined(MORVANE_LEAKS_WINDOWS)
  return "leak:libfontconfig.so\nleak:libcairo.so\n";
#else
  return "leak:libfontconfig.so\n";
#endif
}
#endif
