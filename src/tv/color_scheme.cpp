/*
 * Builds the table that gives each palette kind and colour role its attribute, once, on the first
 * request, and hands out the same constant object from then on. The palettes are filled in layers:
 * the roles outside windows first, then the complete grey set, then, for the cyan and blue kinds,
 * a short list of the roles that differ. A later assignment overwrites an earlier one, so the
 * order of the calls decides the result.
 */
#include "tv/color_scheme.h"

#include <initializer_list>
#include <utility>

namespace tolv::tv {

namespace {

using R = ColorRole;
using K = PaletteKind;

// Sets just the listed roles and leaves the rest of the row of `k` as it was, which is what allows
// a short list to be laid over a full one.
void fillWindowRoles(ColorScheme& s, K k, std::initializer_list<std::pair<R, uint8_t>> roles) {
    for (auto [role, attr] : roles) s.set(k, role, attr);
}

ColorScheme makeStandard() {
    ColorScheme s;
    // Menu bar, menu boxes and status line look the same wherever they are asked from.
    for (int k = 0; k < static_cast<int>(K::Count); ++k) {
        // `Count` is the bound and no palette. A kind added before it gets the menu roles here,
        // but its window roles stay 0x00, black on black, until a call below fills them.
        auto kind = static_cast<K>(k);
        // The high nibble is the background: 0x74 is red (4) on grey (7), the hot letter of a
        // menu.
        fillWindowRoles(s, kind,
                        {{R::Background, 0x17},
                         {R::MenuNormal, 0x70},
                         {R::MenuDisabled, 0x78},
                         {R::MenuShortcut, 0x74},
                         {R::MenuSelected, 0x20},
                         {R::MenuSelectedDisabled, 0x28},
                         {R::MenuSelectedShortcut, 0x24}});
    }
    // The list type is deduced from the first entry alone, so that one spells out its pair and the
    // uint8_t; the bare braces after it are converted to the same type. The list names every role
    // from FramePassive to InfoPane, so a palette that starts from it has no gaps.
    auto grayDialog = {std::pair{R::FramePassive, uint8_t{0x78}},
                       {R::FrameActive, 0x7F},
                       {R::FrameIcon, 0x7A},
                       {R::ScrollBarPage, 0x31},
                       {R::ScrollBarControls, 0x31},
                       {R::ScrollerNormal, 0x70},
                       {R::ScrollerSelected, 0x7F},
                       {R::StaticText, 0x70},
                       {R::LabelNormal, 0x70},
                       {R::LabelSelected, 0x7F},
                       {R::LabelShortcut, 0x7E},
                       {R::ButtonNormal, 0x20},
                       {R::ButtonDefault, 0x2B},
                       {R::ButtonSelected, 0x2F},
                       {R::ButtonDisabled, 0x78},
                       {R::ButtonShortcut, 0x2E},
                       {R::ButtonShadow, 0x70},
                       {R::ClusterNormal, 0x30},
                       {R::ClusterSelected, 0x3F},
                       {R::ClusterShortcut, 0x3E},
                       {R::InputNormal, 0x1F},
                       {R::InputSelected, 0x2F},
                       {R::InputArrows, 0x1A},
                       {R::HistoryArrow, 0x20},
                       {R::HistorySides, 0x72},
                       {R::ListNormal, 0x30},
                       {R::ListFocused, 0x2F},
                       {R::ListSelected, 0x3E},
                       {R::ListDivider, 0x31},
                       {R::InfoPane, 0x30}};
    fillWindowRoles(s, K::GrayDialog, grayDialog);
    fillWindowRoles(s, K::Application, grayDialog);
    fillWindowRoles(s, K::GrayWindow, grayDialog);

    // Cyan dialogs keep the green buttons; the interior and the texts turn cyan.
    fillWindowRoles(s, K::CyanDialog, grayDialog);
    // Must follow the grey fill, which would otherwise overwrite it. StaticText goes from 0x70 to
    // 0x30, while ButtonNormal is not listed and stays 0x20.
    fillWindowRoles(
        s, K::CyanDialog,
        {{R::FramePassive, 0x37},     {R::FrameActive, 0x3F},       {R::FrameIcon, 0x3A},
         {R::ScrollBarPage, 0x13},    {R::ScrollBarControls, 0x13}, {R::ScrollerNormal, 0x30},
         {R::ScrollerSelected, 0x3F}, {R::StaticText, 0x30},        {R::LabelNormal, 0x30},
         {R::LabelSelected, 0x3F},    {R::LabelShortcut, 0x3E},     {R::ButtonShadow, 0x30},
         {R::ButtonDisabled, 0x38},   {R::ClusterNormal, 0x70},     {R::ClusterSelected, 0x7F},
         {R::ClusterShortcut, 0x7E},  {R::HistorySides, 0x73},      {R::ListNormal, 0x70},
         {R::ListSelected, 0x7E},     {R::ListDivider, 0x71},       {R::InfoPane, 0x70}});
    fillWindowRoles(s, K::CyanWindow, grayDialog);
    fillWindowRoles(s, K::CyanWindow,
                    {{R::FramePassive, 0x37},
                     {R::FrameActive, 0x3F},
                     {R::StaticText, 0x30},
                     {R::ScrollerNormal, 0x30},
                     {R::ButtonShadow, 0x30}});

    // Plain windows are blue with white frames.
    fillWindowRoles(s, K::BlueWindow, grayDialog);
    // The background of ButtonShadow follows the window interior: 0x70 on grey, 0x30 on cyan, 0x10
    // here.
    fillWindowRoles(s, K::BlueWindow,
                    {{R::FramePassive, 0x17},
                     {R::FrameActive, 0x1F},
                     {R::FrameIcon, 0x1A},
                     {R::ScrollerNormal, 0x1E},
                     {R::ScrollerSelected, 0x71},
                     {R::StaticText, 0x1F},
                     {R::LabelNormal, 0x1F},
                     {R::LabelSelected, 0x1E},
                     {R::ButtonShadow, 0x10},
                     {R::ListNormal, 0x1F},
                     {R::InfoPane, 0x1F}});
    return s;
}

} // namespace

const ColorScheme& ColorScheme::standard() {
    // Being a local static, it is built on the first call and lives until the program ends, so
    // callers may keep the reference.
    static const ColorScheme s = makeStandard();
    return s;
}

} // namespace tolv::tv
