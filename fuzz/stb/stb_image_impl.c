// stb_image's and stb_image_write's implementations for the fuzz build, compiled
// with its coverage (the other builds link Debian's libstb).
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
