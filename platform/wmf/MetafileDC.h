// A drawing surface that records a standard Windows metafile: the 18-byte
// metafile header, then one record per drawing call in logical units, then
// the end record. Nothing is drawn; Close() hands back the bytes.
//
// The records are those of the old window system's metafile device context:
// mapping (map mode, window and viewport extent and origin), modes and
// colours (background mode, text colour and alignment, background colour,
// raster operation), objects (pens, brushes, fonts with escapement and face
// name), and lines, text and pattern fills. Selecting a pen, brush or font
// creates a new object in the metafile's object table, selects it and
// deletes the one it replaces, so a player never holds more than one object
// of each kind.
//
// Coordinates, extents and sizes in a metafile are 16-bit; larger values
// are held at the ends of that range.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/DrawingSurface.h"
#include "platform/Files.h"

// Record functions of the standard metafile.
namespace wmf {
constexpr uint16_t META_EOF = 0x0000;
constexpr uint16_t META_SETBKCOLOR = 0x0201;
constexpr uint16_t META_SETBKMODE = 0x0102;
constexpr uint16_t META_SETMAPMODE = 0x0103;
constexpr uint16_t META_SETROP2 = 0x0104;
constexpr uint16_t META_SETTEXTALIGN = 0x012E;
constexpr uint16_t META_SETTEXTCOLOR = 0x0209;
constexpr uint16_t META_SETWINDOWORG = 0x020B;
constexpr uint16_t META_SETWINDOWEXT = 0x020C;
constexpr uint16_t META_SETVIEWPORTORG = 0x020D;
constexpr uint16_t META_SETVIEWPORTEXT = 0x020E;
constexpr uint16_t META_LINETO = 0x0213;
constexpr uint16_t META_MOVETO = 0x0214;
constexpr uint16_t META_TEXTOUT = 0x0521;
constexpr uint16_t META_PATBLT = 0x061D;
constexpr uint16_t META_SELECTOBJECT = 0x012D;
constexpr uint16_t META_DELETEOBJECT = 0x01F0;
constexpr uint16_t META_CREATEPENINDIRECT = 0x02FA;
constexpr uint16_t META_CREATEFONTINDIRECT = 0x02FB;
constexpr uint16_t META_CREATEBRUSHINDIRECT = 0x02FC;

// The header: a memory metafile of nine header words, version 3.0.
constexpr uint16_t kMemoryMetafile = 1;
constexpr uint16_t kHeaderWords = 9;
constexpr uint16_t kVersion = 0x0300;
// A face name takes at most 32 bytes with its terminating zero.
constexpr size_t kFaceNameBytes = 32;
} // namespace wmf

class CMetaFileDC : public CDC {
public:
    CMetaFileDC();

    int SetMapMode(int mode) override;
    CSize SetWindowExt(int cx, int cy) override;
    CPoint SetWindowOrg(int x, int y) override;
    CSize SetViewportExt(int cx, int cy) override;
    CPoint SetViewportOrg(int x, int y) override;
    CPen SelectObject(const CPen& pen) override;
    CBrush SelectObject(const CBrush& brush) override;
    CFont SelectObject(const CFont& font) override;
    int SetBkMode(int mode) override;
    COLORREF SetTextColor(COLORREF color) override;
    COLORREF SetBkColor(COLORREF color) override;
    unsigned SetTextAlign(unsigned flags) override;
    int SetROP2(int mode) override;
    CPoint MoveTo(int x, int y) override;
    bool LineTo(int x, int y) override;
    bool TextOut(int x, int y, const std::string& text) override;
    bool PatBlt(int x, int y, int width, int height, unsigned long rop) override;

    // A metafile has no device: no resolution and no clipping.
    int GetDeviceCaps(int index) const override;
    CRect GetClipBox() const override;
    bool IsMetafile() const override { return true; }

    // Ends the recording with the end record and returns the metafile: the
    // header, every record, the end record. Drawing after Close is ignored.
    Bytes Close();

    // Text extent without a device: a fixed-pitch model, each character 0.6
    // of the font height wide and the full height high.
    CSize MeasureText(const std::string& text) const override;

protected:
    void DrawLine(CPoint, CPoint) override {}
    void DrawText(CPoint, const std::string&) override {}
    void FillRect(const CRect&, COLORREF) override {}

private:
    // One record under construction: its function and its parameter words.
    class Record {
    public:
        explicit Record(uint16_t function) : m_function(function) {}
        Record& Word(int value);
        Record& Long(uint32_t value);
        Record& Text(const std::string& bytes); // padded to a whole word
        uint16_t Function() const { return m_function; }
        const std::vector<uint16_t>& Words() const { return m_words; }

    private:
        uint16_t m_function;
        std::vector<uint16_t> m_words;
    };

    void Append(const Record& record);
    // Creates an object in the lowest free slot of the table, selects it and
    // deletes the object of the same kind it replaces.
    void SelectNewObject(const Record& create, std::optional<uint16_t>& selectedSlot);
    uint16_t AllocateSlot();

    Bytes m_records;
    uint32_t m_maxRecordWords = 0;
    std::vector<bool> m_slotsInUse;
    std::optional<uint16_t> m_penSlot, m_brushSlot, m_fontSlot;
    bool m_closed = false;
};
