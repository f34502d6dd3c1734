// Grabs a rectangle of the X screen at given moments of the wall clock and writes each grab as a
// PPM picture: what the screen showed then, for a check that something changed on time. A shell
// cannot start a screenshot tool to the millisecond; this waits for each moment itself
// (clock_nanosleep on CLOCK_REALTIME) with its connection to the server already open.
//
// Usage: grabat X Y W H OUT_PREFIX MOMENT_NS...
// Writes OUT_PREFIX-<n>.ppm for the n-th moment (from 0) and prints a line "<n> <sent> <answered>"
// for each: when the request went out and when its answer came, in milliseconds after the moment.
// The picture is the screen at some time in between. Exits 2 on a usage or X error.

#include <xcb/xcb.h>

#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};

long long nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

void sleepUntil(long long ns) {
    const timespec until{time_t(ns / 1000000000LL), long(ns % 1000000000LL)};
    while (clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

int fail(const char *what) {
    std::fprintf(stderr, "grabat: %s\n", what);
    return 2;
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: %s X Y W H OUT_PREFIX MOMENT_NS...\n", argv[0]);
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);
    const std::string prefix = argv[5];
    std::vector<long long> moments;
    for (int i = 6; i < argc; ++i)
        moments.push_back(std::atoll(argv[i]));
    if (width <= 0 || height <= 0)
        return fail("the rectangle is empty");

    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection))
        return fail("cannot connect to the X server");
    const xcb_setup_t *setup = xcb_get_setup(connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t *screen = screens.data;

    // The root's pixels come as 32 bits each, blue, green, red and a spare byte in memory order
    // on a server with LSB-first images, the other way round otherwise.
    int bitsPerPixel = 0;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats)) {
        if (formats.data->depth == screen->root_depth)
            bitsPerPixel = formats.data->bits_per_pixel;
    }
    if (screen->root_depth != 24 || bitsPerPixel != 32)
        return fail("the screen is not 24 bits deep in 32-bit pixels");
    const bool lsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;

    for (std::size_t n = 0; n < moments.size(); ++n) {
        sleepUntil(moments[n]);
        const long long sent = nowNs();
        const xcb_get_image_cookie_t cookie =
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, std::int16_t(x),
                          std::int16_t(y), std::uint16_t(width), std::uint16_t(height), ~0u);
        std::unique_ptr<xcb_get_image_reply_t, FreeDeleter> image(
            xcb_get_image_reply(connection, cookie, nullptr));
        const long long answered = nowNs();
        if (!image || xcb_get_image_data_length(image.get()) != width * height * 4)
            return fail("the server gave no picture of the rectangle");

        const std::string file = prefix + '-' + std::to_string(n) + ".ppm";
        std::unique_ptr<std::FILE, int (*)(std::FILE *)> out(std::fopen(file.c_str(), "wb"),
                                                             std::fclose);
        if (!out)
            return fail("cannot write the picture");
        std::fprintf(out.get(), "P6\n%d %d\n255\n", width, height);
        const std::uint8_t *pixel = xcb_get_image_data(image.get());
        for (int i = 0; i < width * height; ++i, pixel += 4) {
            const std::uint8_t rgb[3] = {lsbFirst ? pixel[2] : pixel[1],
                                         lsbFirst ? pixel[1] : pixel[2],
                                         lsbFirst ? pixel[0] : pixel[3]};
            std::fwrite(rgb, 1, 3, out.get());
        }
        std::printf("%zu %.1f %.1f\n", n, double(sent - moments[n]) / 1e6,
                    double(answered - moments[n]) / 1e6);
    }
    xcb_disconnect(connection);
    return 0;
}
