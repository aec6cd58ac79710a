// stb_vorbis's implementation for the fuzz build, compiled with its coverage
// (the other builds link Debian's libstb).
#undef STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>
