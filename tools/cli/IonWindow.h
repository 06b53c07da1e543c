// An ion chromatogram window without a screen, for the command-line tool:
// the same view the viewer opens, built on a loaded document as the viewer
// builds it (its title, its first draw with the extraction, the ions summed
// into it), so that every report shows the window's own members.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/cli/DocumentSession.h"
#include "views/ion/MSIonView.h"

struct IonChoice {
    std::optional<float> mass;   // --mass M: the mass window of Select Ion
    std::optional<int16_t> ion;  // --ion K: ion K of the ion table (0: the TIC)
    std::vector<int16_t> summed; // --sum K2,K3...: ions added by Sum Ions
};

// Parses the --mass, --ion and --sum options shared by the ion subcommands;
// nullopt after writing the reason to err.
std::optional<IonChoice> ParseIonChoice(const std::string& command,
                                        const std::optional<std::string>& mass,
                                        const std::optional<std::string>& ion,
                                        const std::optional<std::string>& sum, std::ostream& err);

class IonWindow {
public:
    // Reads the document's pending ion data where an ion of the table is
    // named (as List Ions does before the user chooses), names the ion or mass, and builds the
    // window through its initial update and first draw. Ion indices outside the table give a window
    // on that index, which the extraction bounds (a flat trace).
    IonWindow(DocumentSession& session, const IonChoice& choice);
    ~IonWindow();
    IonWindow(const IonWindow&) = delete;
    IonWindow& operator=(const IonWindow&) = delete;

    CMSIonView& View() { return *m_view; }
    const CMSIonView& View() const { return *m_view; }
    // The ion reader that ran before the window was built, or "".
    const std::string& IonReader() const { return m_ionReader; }

private:
    DocumentSession& m_session;
    std::unique_ptr<CMSIonView> m_view;
    std::string m_ionReader;
};

namespace json {
class Writer;
}
// The messages shown so far as the member "messages": [{"title", "text", "icon"}].
void WriteShownMessages(json::Writer& out, const DocumentSession& session);
// The ion window's chromatogram and peaks under the view's member names
// (what `xic --dump` prints inside its report).
void WriteIonWindowMembers(json::Writer& out, const CMSIonView& view);
// The ion window's display points, labels and marks (what `trace --mass`
// and `trace --ion` print).
void WriteIonDisplay(json::Writer& out, const CMSIonView& view);
