/*
 * Lets a screen reader read text that a control paints itself, and speak messages from a status
 * bar. Both install a subtype of the layer's accessible type and attach their state to it, a
 * TPaintedText or a TNotice, which the ATK callbacks look up when a reader asks.
 * GiveAccessibleText and GiveAccessibleStatusBar must run before the control's accessible object
 * is first asked for; SetAccessibleText and AnnounceInStatusBar then change the state and send the
 * signals, and do nothing on a control that lacks it.
 */
#include "widgets/AccessibleText.hpp"

#include "widgets/AccessibleCells.hpp"
#include "widgets/Toolkit.hpp"

#include <algorithm>
#include <atk/atk.h>
#include <gtk/gtk.h>
#include <gtkmm/widget.h>

namespace {

// A painted control's accessible text, kept on its accessible object.
struct TPaintedText {
    std::string text; // UTF-8
    // Kept in step with text by SetAccessibleText; the callbacks check and clamp offsets against
    // it.
    int length = 0;   // in characters
    // Character offsets, end exclusive. RunAt needs them in ascending order without overlap.
    std::vector<TTextRun> runs;
};

const char* const kTextKey = "marlix-painted-text";

TPaintedText* TextOf(AtkText* accessible) {
    return static_cast<TPaintedText*>(g_object_get_data(G_OBJECT(accessible), kTextKey));
}

// Byte offset of character offset in text, the characters clamped to [0, length].
std::size_t ByteAt(const TPaintedText& t, int offset) {
    offset = std::clamp(offset, 0, t.length);
    // Characters may take several bytes: in "é1" character 1 starts at byte 2.
    return static_cast<std::size_t>(g_utf8_offset_to_pointer(t.text.c_str(), offset) -
                                    t.text.c_str());
}

gchar* TextRange(AtkText* accessible, gint start, gint end) {
    const TPaintedText* t = TextOf(accessible);
    if (!t)
        return g_strdup("");
    // A negative end means the end of the text. It is settled before start, which is clamped to
    // it: for length 5, start 7 and end -1 become 5 and 5, an empty string.
    if (end < 0 || end > t->length)
        end = t->length;
    start = std::clamp(start, 0, end);
    const std::size_t from = ByteAt(*t, start);
    // A new string, like the empty one above, which the caller frees.
    return g_strndup(t->text.c_str() + from, ByteAt(*t, end) - from);
}

gint TextLength(AtkText* accessible) {
    const TPaintedText* t = TextOf(accessible);
    return t ? t->length : 0;
}

gunichar CharacterAt(AtkText* accessible, gint offset) {
    const TPaintedText* t = TextOf(accessible);
    // The offset just past the last character is refused here, though StringAt accepts it.
    if (!t || offset < 0 || offset >= t->length)
        return 0;
    return g_utf8_get_char(t->text.c_str() + ByteAt(*t, offset));
}

bool IsBlank(const TPaintedText& t, int offset) {
    return g_unichar_isspace(g_utf8_get_char(t.text.c_str() + ByteAt(t, offset)));
}

// The character, word or whole text (one line, the control's only one) at offset.
gchar* StringAt(AtkText* accessible, gint offset, AtkTextGranularity granularity, gint* start,
                gint* end) {
    const TPaintedText* t = TextOf(accessible);
    *start = *end = 0;
    if (!t || offset < 0 || offset > t->length)
        return g_strdup("");
    switch (granularity) {
    // At offset length both ends become length and the result is empty.
    case ATK_TEXT_GRANULARITY_CHAR:
        *start = offset;
        *end = std::min(offset + 1, t->length);
        break;
    case ATK_TEXT_GRANULARITY_WORD: {
        // An offset at the very end counts as the last character. In "12 fps" offset 4 gives 3 to
        // 6, "fps"; offset 2, the blank, walks back and gives 0 to 2, "12". For an empty text from
        // starts at -1, and the limits below bring both ends to 0.
        int from = std::min(offset, t->length - 1), to = from;
        while (from > 0 && !IsBlank(*t, from - 1))
            --from;
        while (to < t->length && !IsBlank(*t, to))
            ++to;
        *start = std::max(from, 0);
        *end = std::max(to, *start);
        break;
    }
    // Any other granularity gets the whole text, start staying 0.
    default:
        *end = t->length;
        break;
    }
    return TextRange(accessible, *start, *end);
}

gchar* TextAt(AtkText* accessible, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
    // Maps the older boundary request onto StringAt. Word start and word end both give the bare
    // word without the blanks around it; boundaries other than character and word give the whole
    // text.
    const AtkTextGranularity granularity =
        boundary == ATK_TEXT_BOUNDARY_CHAR
            ? ATK_TEXT_GRANULARITY_CHAR
            : (boundary == ATK_TEXT_BOUNDARY_WORD_START || boundary == ATK_TEXT_BOUNDARY_WORD_END
                   ? ATK_TEXT_GRANULARITY_WORD
                   : ATK_TEXT_GRANULARITY_LINE);
    return StringAt(accessible, offset, granularity, start, end);
}

// Painted text has no caret, so a reader is told offset 0.
gint NoCaret(AtkText*) {
    return 0;
}

AtkAttributeSet* Colour(const TTextRun& run) {
    // Allocated with GLib, names and values too, because the caller frees the set with ATK's own
    // function, which uses g_free. Multiplying by 257 spreads 8 bits over 16: 255 becomes 65535
    // and 128 becomes 32896.
    auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    attribute->name = g_strdup(atk_text_attribute_get_name(ATK_TEXT_ATTR_FG_COLOR));
    // As the toolkit gives colours: 16 bits a channel.
    attribute->value =
        g_strdup_printf("%u,%u,%u", run.red * 257u, run.green * 257u, run.blue * 257u);
    return g_slist_prepend(nullptr, attribute);
}

// The run at offset and its colour; between runs, the stretch to the next with no attribute.
AtkAttributeSet* RunAt(AtkText* accessible, gint offset, gint* start, gint* end) {
    const TPaintedText* t = TextOf(accessible);
    *start = 0;
    *end = t ? t->length : 0;
    if (!t)
        return nullptr;
    // start follows the end of the last run passed. With runs 2 to 4 and 6 to 8 in a text of 10,
    // offset 5 gives 4 to 6 without colour, offset 7 gives 6 to 8 with it, and offset 9 gives 8 to
    // 10 without.
    for (const TTextRun& run : t->runs) {
        if (offset < run.start) {
            *end = run.start;
            return nullptr;
        }
        if (offset < run.end) {
            *start = run.start;
            *end = run.end;
            return Colour(run);
        }
        *start = run.end;
    }
    return nullptr;
}

// The text covers the control: each character's extents are the control's.
void CharacterExtents(AtkText* accessible, gint, gint* x, gint* y, gint* width, gint* height,
                      AtkCoordType coords) {
    atk_component_get_extents(ATK_COMPONENT(accessible), x, y, width, height, coords);
}

// The table is shared by controls of the same type, so the functions set here find their own
// control's text through TextOf.
void TextInit(gpointer iface, gpointer) {
    auto* text = static_cast<AtkTextIface*>(iface);
    text->get_text = TextRange;
    text->get_character_count = TextLength;
    text->get_character_at_offset = CharacterAt;
    text->get_string_at_offset = StringAt;
    text->get_text_at_offset = TextAt;
    text->get_caret_offset = NoCaret;
    text->get_run_attributes = RunAt;
    text->get_character_extents = CharacterExtents;
}

GType PaintedTextType(GType parent) {
    static const GInterfaceInfo text{TextInit, nullptr, nullptr};
    // The class itself needs no change, hence the empty init; what the subtype adds is the text
    // interface.
    return AccessibleSubtype(parent, "MarlixPaintedText", [](gpointer, gpointer) {},
                             {{ATK_TYPE_TEXT, &text}});
}

// The status bar's notification, the last of its children.
struct TNotice {
    // Owns one reference, released with the struct.
    AtkObject* notice = nullptr;
    // What NoticeStates reports; change it before sending the matching state change.
    bool shown = false;
    ~TNotice() {
        if (notice)
            g_object_unref(notice);
    }
};

const char* const kNoticeKey = "marlix-status-notice";

TNotice* NoticeOf(AtkObject* bar) {
    return static_cast<TNotice*>(g_object_get_data(G_OBJECT(bar), kNoticeKey));
}

// The class one above the object's own, for calling what a callback here overrides. It relies on
// these types having no subtypes: on one, the parent would be the overriding class again and
// BarChildren would call itself without end.
AtkObjectClass* ParentClass(AtkObject* object) {
    return ATK_OBJECT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(object)));
}

gint BarChildren(AtkObject* bar) {
    // The notice follows the bar's own children: with three labels they are 0 to 2, the notice is
    // 3 and the count 4. BarChild and NoticeIndex must keep to the same order.
    return ParentClass(bar)->get_n_children(bar) + (NoticeOf(bar) ? 1 : 0);
}

AtkObject* BarChild(AtkObject* bar, gint index) {
    const gint own = ParentClass(bar)->get_n_children(bar);
    TNotice* notice = NoticeOf(bar);
    // Returns a new reference, as ref_child requires; other indexes, out of range ones included,
    // go to the parent class.
    if (index == own && notice)
        return ATK_OBJECT(g_object_ref(notice->notice));
    return ParentClass(bar)->ref_child(bar, index);
}

GType StatusBarType(GType parent) {
    return AccessibleSubtype(parent, "MarlixStatusBar", [](gpointer klass, gpointer) {
        AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
        atk->get_n_children = BarChildren;
        atk->ref_child = BarChild;
    });
}

gint NoticeIndex(AtkObject* notice) {
    AtkObject* bar = atk_object_get_parent(notice);
    // Counted at each request, since the notice moves along when the bar gains or loses a child.
    return bar ? ParentClass(bar)->get_n_children(bar) : -1;
}

// A reader that hears of a state change asks for the states, and takes none as a dead object.
AtkStateSet* NoticeStates(AtkObject* notice) {
    AtkStateSet* states = ParentClass(notice)->ref_state_set(notice);
    atk_state_set_add_state(states, ATK_STATE_ENABLED);
    AtkObject* bar = atk_object_get_parent(notice);
    if (const TNotice* held = bar ? NoticeOf(bar) : nullptr; held && held->shown) {
        atk_state_set_add_state(states, ATK_STATE_VISIBLE);
        atk_state_set_add_state(states, ATK_STATE_SHOWING);
    }
    return states;
}

GType NoticeType() {
    return AccessibleSubtype(ATK_TYPE_OBJECT, "MarlixNotice", [](gpointer klass, gpointer) {
        AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
        atk->get_index_in_parent = NoticeIndex;
        atk->ref_state_set = NoticeStates;
    });
}

} // namespace

void GiveAccessibleText(Gtk::Widget& control) {
    // The text starts empty and is filled by SetAccessibleText. The accessible object owns the
    // struct and deletes it through the function given here.
    if (AtkObject* accessible = InstallAccessible(control, PaintedTextType))
        g_object_set_data_full(G_OBJECT(accessible), kTextKey, new TPaintedText,
                               [](gpointer data) { delete static_cast<TPaintedText*>(data); });
}

void SetAccessibleText(Gtk::Widget& control, const std::string& text,
                       const std::vector<TTextRun>& runs) {
    if (!AccessibilityLayerLoaded())
        return;
    AtkObject* accessible = control.get_accessible()->gobj();
    // A control may have a text interface from the layer itself; without a TPaintedText on it, it
    // is left alone.
    TPaintedText* t = ATK_IS_TEXT(accessible) ? TextOf(ATK_TEXT(accessible)) : nullptr;
    if (!t || (t->text == text && t->runs.size() == runs.size()))
        return;
    // As the toolkit's labels tell it: the old text goes, then the new one comes.
    if (t->length > 0)
        g_signal_emit_by_name(accessible, "text-changed::delete", 0, t->length);
    // Replaced between the two signals, so a reader that asks during the first still gets the old
    // text and during the second the new one. An empty side sends no signal: going from "" to "30"
    // sends just the insert.
    t->text = text;
    t->length = static_cast<int>(g_utf8_strlen(text.c_str(), -1));
    t->runs = runs;
    if (t->length > 0)
        g_signal_emit_by_name(accessible, "text-changed::insert", 0, t->length);
}

void SetAccessibleName(Gtk::Widget& control, const std::string& text) {
    if (!AccessibilityLayerLoaded())
        return;
    // Creates the accessible object if there is none, so a control that is to get painted text,
    // cells or a notice must be given them before it is named.
    AtkObject* accessible = control.get_accessible()->gobj();
    // The same text again is not set, which spares the reader a repeated change. A missing name
    // counts as different even from an empty text.
    if (const char* now = atk_object_get_name(accessible); !now || text != now)
        atk_object_set_name(accessible, text.c_str());
}

void SetAccessibleDescription(Gtk::Widget& control, const std::string& text) {
    if (!AccessibilityLayerLoaded())
        return;
    AtkObject* accessible = control.get_accessible()->gobj();
    // Compared first for the same reason as the name.
    if (const char* now = atk_object_get_description(accessible); !now || text != now)
        atk_object_set_description(accessible, text.c_str());
}

void GiveAccessibleStatusBar(Gtk::Widget& box) {
    AtkObject* bar = InstallAccessible(box, StatusBarType);
    if (!bar)
        return;
    atk_object_set_role(bar, ATK_ROLE_STATUSBAR);
    auto* notice = new TNotice;
    notice->notice = ATK_OBJECT(g_object_new(NoticeType(), nullptr));
    atk_object_set_role(notice->notice, ATK_ROLE_NOTIFICATION);
    // The parent is what NoticeIndex and NoticeStates start from to find the bar and its TNotice.
    atk_object_set_parent(notice->notice, bar);
    // From here on BarChildren counts the notice; it stays hidden until the first announcement.
    g_object_set_data_full(G_OBJECT(bar), kNoticeKey, notice,
                           [](gpointer data) { delete static_cast<TNotice*>(data); });
}

void AnnounceInStatusBar(Gtk::Widget& box, const std::string& text) {
    // An empty text leaves the last notice as it is, still showing.
    if (!AccessibilityLayerLoaded() || text.empty())
        return;
    AtkObject* bar = box.get_accessible()->gobj();
    TNotice* notice = NoticeOf(bar);
    if (!notice)
        return;
    // A reader speaks the notification as it shows, so it hides first when it shows already.
    if (notice->shown) {
        // The flag changes before the signal, so that NoticeStates already agrees when a reader
        // asks in response.
        notice->shown = false;
        atk_object_notify_state_change(notice->notice, ATK_STATE_SHOWING, FALSE);
    }
    // Named while hidden, so the text is in place when the reader hears that the notice shows. It
    // then stays shown until the next announcement hides it briefly, which is how the same text
    // can be spoken twice.
    atk_object_set_name(notice->notice, text.c_str());
    notice->shown = true;
    atk_object_notify_state_change(notice->notice, ATK_STATE_SHOWING, TRUE);
}
