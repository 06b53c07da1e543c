// The metafile writer: the placeable header of each view, the naming rule
// of exported files, the metafile's own header and records as an
// independent reader sees them, a drawing recorded into the metafile
// against the same drawing on the recording surface, and the peer reader
// wmf2svg on what we write.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures/Bytes.h"
#include "fixtures/MetafileRecords.h"
#include "platform/Files.h"
#include "platform/wmf/MetafileDC.h"
#include "platform/wmf/PlaceableMetafile.h"

namespace {

TEST(PlaceableHeader, BytesOfEachViewWithTheChecksumLast) {
    struct Case {
        const char* view;
        PlaceableHeader header;
        Bytes expected;
    };
    const Case cases[] = {
        {"chromatogram",
         {-600, 0, 7200, 7200, 1800},
         {0xD7, 0xCD, 0xC6, 0x9A, 0x00, 0x00, 0xA8, 0xFD, 0x00, 0x00, 0x20,
          0x1C, 0x20, 0x1C, 0x08, 0x07, 0x00, 0x00, 0x00, 0x00, 0xB1, 0xAD}},
        {"ion", {-100, 0, 1200, 1200, 300}, {0xD7, 0xCD, 0xC6, 0x9A, 0x00, 0x00, 0x9C, 0xFF,
                                             0x00, 0x00, 0xB0, 0x04, 0xB0, 0x04, 0x2C, 0x01,
                                             0x00, 0x00, 0x00, 0x00, 0xA1, 0xA9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        EXPECT_EQ(PlaceableHeaderBytes(c.header), c.expected);
        // The file is the header, then the metafile.
        const Bytes file = RecordPlaceableMetafile({c.header, false, nullptr});
        ASSERT_GT(file.size(), kPlaceableHeaderBytes);
        EXPECT_EQ(Bytes(file.begin(), file.begin() + 22), c.expected);
        std::string error;
        EXPECT_TRUE(ParseMetafile(Bytes(file.begin() + 22, file.end()), &error)) << error;
    }
}

TEST(ExportNaming, AnExtensionIsAppendedOnlyWhenTheFileNameHasNoPoint) {
    struct Case {
        const char* chosen;
        const char* ext;
        const char* written;
    };
    const Case cases[] = {
        {"/out/RUN5", ".wmf", "/out/RUN5.wmf"},
        {"/out/RUN5.EMF", ".wmf", "/out/RUN5.EMF"},
        {"/out.1/RUN5", ".wmf", "/out.1/RUN5.wmf"}, // a point in a directory does not count
        {"/out.1/RUN5.wmf", ".wmf", "/out.1/RUN5.wmf"},
        {"RUN5", ".wmf", "RUN5.wmf"},
        {"RUN5.", ".wmf", "RUN5."}, // a trailing point is a point
        {"/out/.d/run", ".wmf", "/out/.d/run.wmf"},
        {"/out/RUN1", ".SLC", "/out/RUN1.SLC"},
        {"/out/RUN1", ".slc", "/out/RUN1.slc"},
        {"/out/run1.txt", ".SLC", "/out/run1.txt"},
        {"/out.v2/RUN1", ".SLC", "/out.v2/RUN1.SLC"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paths::WithExtensionIfNone(c.chosen, c.ext), c.written) << c.chosen;
    }
}

// A drawing that uses every record the writer knows.
void DrawEverything(CDC& dc) {
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(7200, 7200);
    dc.SetWindowOrg(-900, -600);
    dc.SetViewportExt(640, 480);
    dc.SetViewportOrg(10, 20);
    dc.SetBkMode(TRANSPARENT);
    dc.SetBkColor(RGB(1, 2, 3));
    dc.SetROP2(R2_COPYPEN);
    const CFont oldFont = dc.SelectObject(CFont::Create(180, 900, FW_NORMAL, FF_MODERN, "Label"));
    dc.SetTextColor(RGB(255, 0, 0));
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(100, 5982, "Benzene");
    dc.TextOut(200, 5000, "odd"); // an odd length is padded to a whole word
    dc.SetTextAlign(TA_RIGHT | TA_BASELINE);
    dc.TextOut(-15, 3000, "100%d %s"); // a percent sign is a character
    dc.SelectObject(oldFont);
    const CPen oldPen = dc.SelectObject(CPen{PS_SOLID, 2, RGB(0, 0, 255)});
    dc.MoveTo(0, 6000);
    dc.LineTo(10, 5000);
    dc.LineTo(20, -40000); // beyond 16 bits: held at the end of the range
    dc.SelectObject(CPen{PS_DOT, 1, RGB(9, 8, 7)});
    dc.LineTo(-5, 7);
    dc.SelectObject(oldPen);
    const CBrush oldBrush = dc.SelectObject(CBrush{RGB(10, 20, 30)});
    dc.PatBlt(0, 0, 6000, 6000, PATCOPY);
    dc.SelectObject(oldBrush);
    dc.SelectObject(CFont::Create(-160, 0, FW_BOLD, FIXED_PITCH | FF_MODERN,
                                  "A face name longer than thirty-one characters"));
    dc.TextOut(0, 6360, "");
}

TEST(MetafileWriter, HeaderAndRecordsAddUp) {
    CMetaFileDC dc;
    DrawEverything(dc);
    const Bytes bytes = dc.Close();
    std::string error;
    const std::optional<WmfFile> file = ParseMetafile(bytes, &error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->type, 1);        // a memory metafile
    EXPECT_EQ(file->headerWords, 9); // 18 bytes
    EXPECT_EQ(file->version, 0x0300);
    EXPECT_EQ(file->parameters, 0);
    // A pen, a brush and a font may be selected at once, and one more of a
    // kind while it replaces the other.
    EXPECT_EQ(file->objects, 4);
    EXPECT_EQ(file->records.back().function, wmf::META_EOF);
    // Every created object is selected at once; the one it replaces goes.
    for (size_t i = 0; i < file->records.size(); ++i) {
        const uint16_t f = file->records[i].function;
        if (f == wmf::META_CREATEPENINDIRECT || f == wmf::META_CREATEFONTINDIRECT ||
            f == wmf::META_CREATEBRUSHINDIRECT) {
            ASSERT_LT(i + 1, file->records.size());
            EXPECT_EQ(file->records[i + 1].function, wmf::META_SELECTOBJECT);
        }
    }
    // Drawing after the end is not recorded.
    dc.LineTo(1, 1);
    EXPECT_EQ(dc.Close(), bytes);
}

TEST(MetafileWriter, RecordsTheDrawingElementByElement) {
    CMetaFileDC metafile;
    DrawEverything(metafile);
    RecordingDC recording;
    DrawEverything(recording);
    std::string error;
    const std::optional<WmfFile> file = ParseMetafile(metafile.Close(), &error);
    ASSERT_TRUE(file) << error;
    std::vector<PictureElement> expected = ReplayRecording(recording.Calls());
    // What 16 bits and 32 bytes of face name hold.
    for (PictureElement& e : expected) {
        for (int* v : {&e.x1, &e.y1, &e.x2, &e.y2}) {
            *v = std::clamp(*v, -32768, 32767);
        }
        if (e.font.faceName.size() > 31) {
            e.font.faceName.resize(31);
        }
    }
    const std::vector<PictureElement> played = ReplayMetafile(*file);
    ASSERT_EQ(played.size(), expected.size());
    for (size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(played[i], expected[i])
            << i << ": " << Describe(played[i]) << "\n    vs " << Describe(expected[i]);
    }
}

TEST(MetafileWriter, Wmf2svgReadsIt) {
    MetafilePicture picture;
    picture.header = {-600, 0, 7200, 7200, 1800};
    picture.draw = DrawEverything;
    std::string error;
    const std::optional<std::string> svg =
        ConvertWithWmf2svg(RecordPlaceableMetafile(picture), &error);
    ASSERT_TRUE(svg) << error;
    EXPECT_NE(svg->find("<svg"), std::string::npos);
    EXPECT_NE(svg->find("Benzene"), std::string::npos) << *svg;
    EXPECT_NE(svg->find("100%d %s"), std::string::npos);
}

} // namespace
