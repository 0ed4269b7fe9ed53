/* Loads libdunstat.so the way a foreign caller does, with dlopen, and calls
 * every entry point with no dial-up link present (TARIMETAR_SYSROOT names an
 * empty system). The library is given by TARIMETAR_DUNSTAT_LIBRARY. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Counts failed checks; CHECK logs and continues so one run reports every failure. */
static int failures = 0;

#define CHECK(condition)                                              \
  do {                                                                \
    if (!(condition)) {                                               \
      fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                     \
    }                                                                 \
  } while (0)

/* Signatures as this caller uses the entry points: no arguments, returning text, a 32-bit number
   or a pointer to a pair. */
typedef void (*VoidFn)(void);
typedef const char* (*TextFn)(void);
typedef int32_t (*NumberFn)(void);
typedef uint32_t* (*PairFn)(void);

/* dlsym answers an object pointer; copying it keeps ISO C content. */
static void* Symbol(void* library, const char* name) {
  void* address = dlsym(library, name);
  if (address == NULL) {
    fprintf(stderr, "missing entry point %s\n", name);
    ++failures;
  }
  return address;
}

/* Declares var in the enclosing scope and needs a variable named library there; a missing symbol
   leaves it NULL and counts a failure. */
#define BIND(type, var, name)                 \
  type var = NULL;                            \
  do {                                        \
    void* address = Symbol(library, name);    \
    memcpy(&var, &address, sizeof var);       \
  } while (0)

int main(void) {
  const char* path = getenv("TARIMETAR_DUNSTAT_LIBRARY");
  if (path == NULL) {
    fprintf(stderr, "TARIMETAR_DUNSTAT_LIBRARY is not set\n");
    return 1;
  }
  /* RTLD_NOW resolves all the library's symbols at load, so unresolved dependencies fail here and
     not mid-test. */
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) {
    fprintf(stderr, "dlopen: %s\n", dlerror());
    return 1;
  }
  BIND(VoidFn, start, "DLL_StartStatistics");
  BIND(TextFn, getDevice, "DLL_GetDevice");
  BIND(TextFn, getIp, "DLL_GetIP");
  BIND(NumberFn, getSpeed, "DLL_GetSpeed");
  BIND(NumberFn, getReceived, "DLL_GetTotalReceived");
  BIND(NumberFn, getSent, "DLL_GetTotalSent");
  BIND(PairFn, getTransfer, "DLL_GetTransfer");
  /* Stops before any NULL entry point could be called. */
  if (failures != 0) return 1;

  /* Before and after a measurement start alike. */
  for (int round = 0; round < 2; ++round) {
    const char* device = getDevice();
    const char* ip = getIp();
    CHECK(device != NULL && strcmp(device, "") == 0);
    CHECK(ip != NULL && strcmp(ip, "0.0.0.0") == 0);
    CHECK(getSpeed() == 0);
    CHECK(getReceived() == 0);
    CHECK(getSent() == 0);
    uint32_t* first = getTransfer();
    uint32_t* second = getTransfer();
    /* Two calls must return the same non-null pair buffer. */
    CHECK(first != NULL && first == second);
    CHECK(second != NULL && second[0] == 0 && second[1] == 0);
    start();
  }

  CHECK(dlclose(library) == 0);
  if (failures == 0) printf("libdunstat.so: all seven entry points answer without a link\n");
  return failures == 0 ? 0 : 1;
}
