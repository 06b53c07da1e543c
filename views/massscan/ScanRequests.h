// Asking for a mass-spectrum window from a chromatogram or ion window: a
// middle-button click on the trace shows the scan nearest the time clicked
// (with Shift held it sets the background scan instead), and the Mass
// Spectrum command shows the scan of the largest abundance in view.
#pragma once

#include "document/KelvorinDoc.h"
#include "platform/Framework.h"

// The time at a device x in a window showing timeFrom .. timeTo, whose plot
// has the given place when its scale numbers moved it (empty: standard).
double TimeAtPoint(const CView& view, CPoint point, double timeFrom, double timeTo,
                   const CRect& place = CRect());
// Opens the spectrum of the scan nearest minutes, or with background set
// makes that scan the background of every spectrum window on the document.
void RequestSpectrumAt(CKelvorinDoc& doc, double minutes, bool background);
