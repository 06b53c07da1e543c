// Decimal numbers in data files, on the command line and in dialogs are
// written with '.', whatever locale the user runs the viewer in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "document/NumberText.h"
#include "fixtures/CommaLocale.h"
#include "fixtures/DocumentFixture.h"
#include "platform/Dialog.h"

namespace {

TEST(LeadingDecimal, ReadsAsTheRunTimesAtofDid) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.5", 1.5},      {"  57.5", 57.5}, {"-1", -1.0},  {"+2.25", 2.25}, {"12abc", 12.0},
        {"3.5.6", 3.5},    {".5", 0.5},      {"5.", 5.0},   {"1e3", 1000.0}, {"1e", 1.0},
        {"2.5E-1x", 0.25}, {"abc", 0.0},     {"", 0.0},     {"-", 0.0},      {" \t\n7", 7.0},
        {"1e999", 0.0},    {"- 5", 0.0},     {"0x10", 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(LeadingDecimal(c.text), c.value) << '"' << c.text << '"';
    }
}

class NumberDialog : public CDialog {
public:
    NumberDialog() : CDialog(105) {}
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1012, m_fValue); }
    float m_fValue = 0.0f;
};

TEST(LeadingDecimal, IgnoresACommaLocale) {
    CommaLocale comma;
    if (!comma.Active()) {
        GTEST_SKIP() << "no comma locale could be built here";
    }
    ASSERT_EQ(std::atof("1.5"), 1.0) << "the locale really uses a decimal comma";

    EXPECT_DOUBLE_EQ(LeadingDecimal("1.5"), 1.5);

    // The "-i" ion mass of the command line.
    DocumentFixture fixture;
    fixture.ionArg = "57.5";
    EXPECT_FLOAT_EQ(fixture.MakeDocument()->m_fSelectedMass, 57.5f);

    // A number typed into a dialog.
    NumberDialog dlg;
    fixture.platform.m_dialogScripts.push_back(
        {105, [](ScriptedDialogWindow& w) { w.SetItemText(1012, "2.25"); }, IDOK});
    ASSERT_EQ(dlg.DoModal(&fixture.platform), IDOK);
    EXPECT_FLOAT_EQ(dlg.m_fValue, 2.25f);
}

} // namespace
