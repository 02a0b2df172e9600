// Debian's libstb holds the implementations of its headers; the browser build has the headers
// alone (copied from the same package), so the one the game uses is compiled here.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
