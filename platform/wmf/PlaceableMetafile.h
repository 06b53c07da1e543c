// The metafile file (.wmf): a 22-byte placeable header, then the standard
// metafile. The header tells a reader the picture's frame in metafile units
// and how many of those units make an inch; each view states its own.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/DrawingSurface.h"
#include "platform/Files.h"

constexpr uint32_t kPlaceableMagic = 0x9AC6CDD7u;
constexpr size_t kPlaceableHeaderBytes = 22;

struct PlaceableHeader {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
    uint16_t unitsPerInch = 0;
    friend bool operator==(const PlaceableHeader&, const PlaceableHeader&) = default;
};

// What a view hands to the metafile, clipboard and picture output: its
// placeable header, whether it sets the anisotropic mapping mode in the
// metafile before it draws, and the drawing itself. The drawing is the
// view's export drawing: it sets and clears its m_bExporting around it, and
// may run more than once (the clipboard renders it again as SVG and PNG).
struct MetafilePicture {
    PlaceableHeader header;
    bool anisotropic = false;
    std::function<void(CDC&)> draw;
};

// The 22 bytes: magic number, handle 0, the frame, the units per inch, four
// reserved zero bytes, and the exclusive OR of the ten words before it.
Bytes PlaceableHeaderBytes(const PlaceableHeader& header);

// Records the picture into a metafile and returns the placeable file: the
// header, then the metafile bytes.
Bytes RecordPlaceableMetafile(const MetafilePicture& picture);
