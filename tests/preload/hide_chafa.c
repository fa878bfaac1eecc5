/* Preloaded into trovex by the tests of a system without chafa: every
 * dlopen of the picture library fails as if it were not installed; every
 * other dlopen goes on as usual. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>
#include <string.h>

void* dlopen(const char* name, int flags)
{
    static void* (*real_dlopen)(const char*, int) = NULL;
    if (name != NULL && strstr(name, "chafa") != NULL)
        return NULL;
    if (real_dlopen == NULL) {
        /* POSIX's way to take a function from dlsym. */
        void* found = dlsym(RTLD_NEXT, "dlopen");
        memcpy(&real_dlopen, &found, sizeof real_dlopen);
    }
    return real_dlopen != NULL ? real_dlopen(name, flags) : NULL;
}
