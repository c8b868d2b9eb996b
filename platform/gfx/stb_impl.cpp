// The one translation unit that compiles the stb implementations the renderer uses.
// The real rectangle packer comes first, so that the font code packs with it and not with its own
// stand-in: ImGui's font atlas (the inspector) calls both, and they must agree on the packer's structs.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
