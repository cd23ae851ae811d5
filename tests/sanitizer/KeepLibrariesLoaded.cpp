// Linked into every program and test of the sanitizer build only. Libraries opened at run time (Mesa's
// driver, above all) stay mapped until the process ends, so the leak check at exit can still name them and
// the suppression file can tell their memory from ours.

extern "C" int dlclose(void*) { return 0; }
