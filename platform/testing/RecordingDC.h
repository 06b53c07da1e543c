// A drawing surface that records every call in logical units, so that view
// drawing can be checked as geometry, without a display.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/CallRecording.h"

class RecordingDC : public CallRecorder {
public:
    // A surface of the given device size (pixels) that says whether it prints.
    // Calls go to log when one is given (so that they outlive the surface).
    explicit RecordingDC(CSize deviceSize = {800, 600}, bool printing = false,
                         bool metafile = false,
                         std::shared_ptr<std::vector<DrawCall>> log = nullptr)
        : CallRecorder(std::move(log)), m_deviceSize(deviceSize), m_printing(printing),
          m_metafile(metafile) {}

    int GetDeviceCaps(int index) const override;
    CRect GetClipBox() const override;
    bool IsPrinting() const override { return m_printing; }
    bool IsMetafile() const override { return m_metafile; }

    std::vector<DrawCall> CallsOf(DrawCall::Kind kind) const;
    std::vector<std::string> Texts() const;

    // Text extent: a fixed-pitch model, each character 0.6 of the font height
    // wide and the full height high (in logical units).
    CSize MeasureText(const std::string& text) const override;

private:
    CSize m_deviceSize;
    bool m_printing;
    bool m_metafile;
};
