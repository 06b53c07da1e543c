/*
 * Builds a placeable metafile in memory: CMetaFileDC records the drawing, and the header goes in
 * front of its bytes. The frame comes from the picture as given and is not measured from the
 * drawing.
 */
#include "platform/wmf/PlaceableMetafile.h"

#include "platform/wmf/MetafileDC.h"

namespace {
void PutWord(Bytes& out, uint16_t w) {
    out.push_back(static_cast<uint8_t>(w & 0xFFu));
    out.push_back(static_cast<uint8_t>(w >> 8));
}
} // namespace

Bytes PlaceableHeaderBytes(const PlaceableHeader& header) {
    const uint16_t words[10] = {
        static_cast<uint16_t>(kPlaceableMagic & 0xFFFFu),
        static_cast<uint16_t>(kPlaceableMagic >> 16),
        0, // metafile handle
        static_cast<uint16_t>(header.left),
        static_cast<uint16_t>(header.top),
        static_cast<uint16_t>(header.right),
        static_cast<uint16_t>(header.bottom),
        header.unitsPerInch,
        0, // reserved
        0,
    };
    Bytes out;
    uint16_t checksum = 0;
    for (uint16_t w : words) {
        PutWord(out, w);
        // The two magic words alone give 0xCDD7 ^ 0x9AC6 = 0x5711.
        checksum ^= w;
    }
    PutWord(out, checksum);
    return out;
}

Bytes RecordPlaceableMetafile(const MetafilePicture& picture) {
    CMetaFileDC dc;
    if (picture.anisotropic) {
        dc.SetMapMode(MM_ANISOTROPIC);
    }
    // Without a drawing the metafile is still complete, as Close adds the end record.
    if (picture.draw) {
        picture.draw(dc);
    }
    const Bytes metafile = dc.Close();
    Bytes out = PlaceableHeaderBytes(picture.header);
    out.insert(out.end(), metafile.begin(), metafile.end());
    return out;
}
