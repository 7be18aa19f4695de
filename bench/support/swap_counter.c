/* Counts the program's buffer swaps for bench/idle_cpu.sh: preloaded into the program, it passes every
 * glXSwapBuffers on and adds one to a counter in the file named by SWAP_COUNT_FILE, which the script reads
 * while the program runs. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

static volatile uint64_t* counter;

static void open_counter(void) {
    const char* path = getenv("SWAP_COUNT_FILE");
    if (!path) return;
    int fd = open(path, O_RDWR | O_CREAT, 0644);
    if (fd < 0) return;
    if (ftruncate(fd, sizeof(uint64_t)) == 0) {
        void* map = mmap(NULL, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (map != MAP_FAILED) counter = map;
    }
    close(fd);
}

void glXSwapBuffers(void* display, unsigned long drawable) {
    static void (*next)(void*, unsigned long);
    if (!next) {
        next = (void (*)(void*, unsigned long))dlsym(RTLD_NEXT, "glXSwapBuffers");
        open_counter();
    }
    if (counter) __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
    if (next) next(display, drawable);
}
