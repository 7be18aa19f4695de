/* Times the first frame of the main menu for bench/startup_to_menu.sh: preloaded into the program, it looks
 * at the back buffer before every glXSwapBuffers and, at the first frame that is not a loading frame (black
 * above the loading bar, which lies in the bottom fifth of the view), writes the microseconds since
 * MENU_FRAME_T0 (microseconds of the real-time clock, taken just before exec) to the file MENU_FRAME_FILE:
 * "first_swap_us menu_frame_us swaps_before". */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#define GL_VIEWPORT_ 0x0BA2
#define GL_READ_FRAMEBUFFER_ 0x8CA8
#define GL_READ_FRAMEBUFFER_BINDING_ 0x8CAA
#define GL_BACK_ 0x0405
#define GL_READ_BUFFER_ 0x0C02
#define GL_RGBA_ 0x1908
#define GL_UNSIGNED_BYTE_ 0x1401
#define GLX_WIDTH_ 0x801D
#define GLX_HEIGHT_ 0x801E

typedef void (*GetIntegerv)(unsigned, int*);
typedef void (*BindFramebuffer)(unsigned, unsigned);
typedef void (*ReadBuffer)(unsigned);
typedef void (*ReadPixels)(int, int, int, int, unsigned, unsigned, void*);
typedef void (*QueryDrawable)(void*, unsigned long, int, unsigned*);
typedef void* (*GetProcAddress)(const unsigned char*);

static GetIntegerv getIntegerv;
static BindFramebuffer bindFramebuffer;
static ReadBuffer readBuffer;
static ReadPixels readPixels;
static QueryDrawable queryDrawable;
static int64_t firstSwapUs = -1;
static long swaps;
static int done;

static int64_t NowUs(void) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return (int64_t)now.tv_sec * 1000000 + now.tv_nsec / 1000;
}

static int64_t SinceExecUs(void) {
    const char* t0 = getenv("MENU_FRAME_T0");
    return t0 ? NowUs() - strtoll(t0, NULL, 10) : -1;
}

static void* Proc(const char* name) {
    static GetProcAddress get;
    if (!get) get = (GetProcAddress)dlsym(RTLD_DEFAULT, "glXGetProcAddressARB");
    return get ? get((const unsigned char*)name) : NULL;
}

/* Whether the back buffer holds anything lit above the bottom quarter. */
static int ShowsMoreThanLoading(void* display, unsigned long drawable) {
    if (!getIntegerv) {
        getIntegerv = (GetIntegerv)Proc("glGetIntegerv");
        bindFramebuffer = (BindFramebuffer)Proc("glBindFramebuffer");
        readBuffer = (ReadBuffer)Proc("glReadBuffer");
        readPixels = (ReadPixels)Proc("glReadPixels");
        queryDrawable = (QueryDrawable)dlsym(RTLD_DEFAULT, "glXQueryDrawable");
    }
    if (!getIntegerv || !bindFramebuffer || !readBuffer || !readPixels || !queryDrawable) return 0;
    unsigned width = 0, height = 0;
    queryDrawable(display, drawable, GLX_WIDTH_, &width);
    queryDrawable(display, drawable, GLX_HEIGHT_, &height);
    if (width == 0 || height == 0) return 0;
    int oldRead = 0, oldBuffer = 0;
    getIntegerv(GL_READ_FRAMEBUFFER_BINDING_, &oldRead);
    bindFramebuffer(GL_READ_FRAMEBUFFER_, 0);
    getIntegerv(GL_READ_BUFFER_, &oldBuffer);
    readBuffer(GL_BACK_);
    int lit = 0;
    unsigned char pixel[4];
    for (int row = 0; row < 8 && !lit; ++row) {
        for (int column = 0; column < 8 && !lit; ++column) {
            const int x = (int)(width * (2 * column + 1) / 16);
            const int y = (int)(height * (0.3 + 0.65 * row / 7.0));  /* from the bottom */
            readPixels(x, y, 1, 1, GL_RGBA_, GL_UNSIGNED_BYTE_, pixel);
            if (pixel[0] + pixel[1] + pixel[2] > 24) lit = 1;
        }
    }
    readBuffer((unsigned)oldBuffer);
    bindFramebuffer(GL_READ_FRAMEBUFFER_, (unsigned)oldRead);
    return lit;
}

void glXSwapBuffers(void* display, unsigned long drawable) {
    static void (*next)(void*, unsigned long);
    if (!next) next = (void (*)(void*, unsigned long))dlsym(RTLD_NEXT, "glXSwapBuffers");
    if (!done) {
        if (firstSwapUs < 0) firstSwapUs = SinceExecUs();
        if (ShowsMoreThanLoading(display, drawable)) {
            const int64_t menuUs = SinceExecUs();
            done = 1;
            const char* path = getenv("MENU_FRAME_FILE");
            FILE* file = path ? fopen(path, "w") : NULL;
            if (file) {
                fprintf(file, "%lld %lld %ld\n", (long long)firstSwapUs, (long long)menuUs, swaps);
                fclose(file);
            }
        }
        ++swaps;
    }
    if (next) next(display, drawable);
}
