/*
 * Objects that show at most one of their children. ZandelCondition compares live values with
 * stored texts and picks its first or second child; ZandelStateTracker picks the ZandelStateItem
 * whose id matches the current state. Draw and CreatePath go through the same selection, so
 * picture and outline belong to the same child. The selection is worked out afresh on each call
 * and not cached, so changes to values, ids or children need no extra update. Changes mark the
 * object dirty, and only a draw that reached a child clears the mark.
 */
#include "vector/core/vector_choice.h"

#include <wx/intl.h>

#include <cmath>

#include "base/numeric_helpers.h"
#include "base/xml/xml_helper_api.h"
#include "base/xml/xml_settings_node.h"
#include "vector/core/vector_xml.h"

namespace {

// Dashboards and layers are refused as children of a condition; other types are accepted.
bool ChoiceAcceptsChild(const ZandelObject* candidate) {
    if (candidate == nullptr) return false;
    const uint32_t type = candidate->GetTypeId();
    return type != kZandelDashboard && type != kZandelLayer;
}

// Draws the chosen child when it is visible; true when it did.
bool ChoiceDraw(ZandelObject* chosen, const ZandelRenderContext& context) {
    if (chosen == nullptr || !chosen->IsVisible(false)) return false;
    chosen->Draw(context);
    return true;
}

// Applies the same visibility test as ChoiceDraw, so a hidden child yields no outline either.
cairo_path_t* ChoicePath(ZandelObject* chosen, const ZandelRenderContext& context) {
    if (chosen == nullptr || !chosen->IsVisible(false)) return nullptr;
    return chosen->CreatePath(context);
}

// Only the sign of cmp counts, with the live value as the left side: a cmp of 3 satisfies
// kGreaterThan, kGreaterThanOrEqual and kNotEqual. An unknown operator never holds.
bool ChoiceHolds(int32_t op, int cmp) {
    switch (op) {
        case ZandelCondition::kEqual: return cmp == 0;
        case ZandelCondition::kNotEqual: return cmp != 0;
        case ZandelCondition::kGreaterThan: return cmp > 0;
        case ZandelCondition::kGreaterThanOrEqual: return cmp >= 0;
        case ZandelCondition::kLessThan: return cmp < 0;
        case ZandelCondition::kLessThanOrEqual: return cmp <= 0;
        default: return false;
    }
}

}  // namespace

// The list is kept by hand, so a field added to the class is copied only when it is added here
// too. testPosition_ is not in the list.
ZandelCondition::ZandelCondition(const ZandelCondition& other)
    : ZandelObject(other),
      operator1_(other.operator1_),
      conditionValue1_(other.conditionValue1_),
      caseSensitive1_(other.caseSensitive1_),
      logic_(other.logic_),
      operator2_(other.operator2_),
      conditionValue2_(other.conditionValue2_),
      caseSensitive2_(other.caseSensitive2_),
      value1_(other.value1_),
      value2_(other.value2_) {}

wxString ZandelCondition::GetTypeName() const { return wxGetTranslation("Condition"); }

bool ZandelCondition::CanAcceptChild(const ZandelObject* candidate) const {
    return ChoiceAcceptsChild(candidate);
}

void ZandelCondition::Change(bool changed) {
    // Can only set the mark, never clear it, so an unchanged second value does not undo the change
    // reported by the first.
    if (changed) SetDirty(true);
}

void ZandelCondition::UpdateValues() {
    Change(value1_.Refresh());
    // The second value takes part only when a logic operator is set, so its changes cause no
    // redraw otherwise. GetRequiredPids applies the same rule.
    if (logic_ != kLogicNone) Change(value2_.Refresh());
}

// Test input goes to the first value only; the second keeps what it has.
void ZandelCondition::SetTestNumber(double number) { Change(value1_.SetTestNumber(number)); }

void ZandelCondition::SetTestText(const BaseString& text) { Change(value1_.SetTestText(text)); }

void ZandelCondition::SetSmoothing(bool enabled, bool adaptive, uint32_t maxIntervalMs) {
    value1_.SetSmoothing(enabled, adaptive, maxIntervalMs);
    // Set even when no logic operator is in use, so the second value already has the right
    // smoothing when one is chosen later.
    value2_.SetSmoothing(enabled, adaptive, maxIntervalMs);
}

StringArray ZandelCondition::GetRequiredPids() const {
    StringArray pids;
    pids.Add(value1_.GetPid());
    if (logic_ != kLogicNone) pids.Add(value2_.GetPid());
    return pids;
}

void ZandelCondition::SetTestPosition(double percent) {
    // Repeating the same position, as a slider may do, causes no redraw.
    if (DoublesAlmostEqual(percent, testPosition_, 2)) return;
    testPosition_ = percent;
    SetDirty(true);
}

bool ZandelCondition::CompareText(int32_t op, const BaseString& conditionText, bool caseSensitive,
                                  const ZandelObdiiValue& value) {
    const BaseString live = value.GetText();
    // The live text is on the left: live "B" against condition "A" satisfies kGreaterThan.
    const int cmp = caseSensitive ? live.Compare(conditionText.c_str())
                                  : live.CompareNoCase(conditionText.c_str());
    return ChoiceHolds(op, cmp);
}

bool ZandelCondition::CompareNumber(int32_t op, const BaseString& conditionText,
                                    const ZandelObdiiValue& value) {
    // The condition is stored as text and parsed on each comparison, so SetConditionValue1 and
    // SetConditionValue2 have no number to keep in step.
    const double k = conditionText.ToDouble();
    const double v = value.GetNumber();
    switch (op) {
        // Equality allows a small tolerance while the ordering operators compare exactly, so a
        // value a hair above the condition can satisfy both kEqual and kGreaterThan.
        case kEqual: return DoublesAlmostEqual(v, k, 2);
        case kNotEqual: return !DoublesAlmostEqual(v, k, 2);
        case kGreaterThan: return v > k;
        case kGreaterThanOrEqual: return v >= k;
        case kLessThan: return v < k;
        case kLessThanOrEqual: return v <= k;
        default: return false;
    }
}

bool ZandelCondition::Compare(int32_t op, const BaseString& conditionText, bool caseSensitive,
                              const ZandelObdiiValue& value) {
    // The live value's type decides, not the condition text. It matters for the order: as numbers
    // 9 is less than 10, as texts "9" sorts after "10". Case sensitivity has no effect on numbers.
    if (value.IsTextType()) return CompareText(op, conditionText, caseSensitive, value);
    return CompareNumber(op, conditionText, value);
}

bool ZandelCondition::Evaluate() const {
    // A test position of -1 means no test is running. Any other position overrides the live
    // values: 60 selects the first child, 40 the second.
    if (!DoublesAlmostEqual(testPosition_, -1.0, 2)) return testPosition_ >= 50.0;
    const bool r1 = Compare(operator1_, conditionValue1_, caseSensitive1_, value1_);
    if (logic_ == kLogicNone) return r1;
    const bool r2 = Compare(operator2_, conditionValue2_, caseSensitive2_, value2_);
    if (logic_ == kLogicAnd) return r1 && r2;
    if (logic_ == kLogicOr) return r1 || r2;
    // An unknown logic operator, which LoadProperties would accept, leaves the first comparison to
    // decide alone.
    return r1;
}

// The child after the first, shown when the condition is false. It is null with fewer than two
// children, and the condition then draws nothing; a third child is never chosen.
ZandelObject* ZandelCondition::GetSecondChoice() const {
    ZandelObject* first = GetFirstChild();
    return first != nullptr ? first->GetNextSibling() : nullptr;
}

ZandelObject* ZandelCondition::GetSelectedChild() const {
    return Evaluate() ? GetFirstChoice() : GetSecondChoice();
}

bool ZandelCondition::ShowsChild(const ZandelObject* child) const {
    // Without the null test a null child would count as shown whenever nothing is selected.
    return child != nullptr && child == GetSelectedChild();
}

void ZandelCondition::Draw(const ZandelRenderContext& context) {
    // The mark stays set when there is no visible child, so the condition is still due for
    // drawing.
    if (ChoiceDraw(GetSelectedChild(), context)) SetDirty(false);
}

cairo_path_t* ZandelCondition::CreatePath(const ZandelRenderContext& context) {
    return ChoicePath(GetSelectedChild(), context);
}

void ZandelCondition::SaveProperties(XmlElementHandle properties) {
    ZandelObject::SaveProperties(properties);
    XmlSetChildInt32(properties, "condition_operator1", operator1_);
    XmlSetChildText(properties, "condition_value1", conditionValue1_.c_str());
    XmlSetChildBool(properties, "condition_case_sensitive1", caseSensitive1_ ? 1 : 0);
    XmlSetChildInt32(properties, "condition_logic_operator2", logic_);
    XmlSetChildInt32(properties, "condition_operator2", operator2_);
    XmlSetChildText(properties, "condition_value2", conditionValue2_.c_str());
    XmlSetChildBool(properties, "condition_case_sensitive2", caseSensitive2_ ? 1 : 0);
    // Old value elements are removed before the new ones are written, so saving again into the
    // same properties does not pile them up. The second value is saved even when no logic operator
    // uses it, so its settings are not lost.
    XmlRemoveChildElements(properties, "condition_obdii_value1");
    value1_.SaveXml(properties, "condition_obdii_value1");
    XmlRemoveChildElements(properties, "condition_obdii_value2");
    value2_.SaveXml(properties, "condition_obdii_value2");
}

void ZandelCondition::LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) {
    ZandelObject::LoadProperties(node, properties);
    // A null node leaves this class's own fields as they were. The numbers read below are not
    // range-checked; Compare and Evaluate cope with unknown ones.
    if (node == nullptr) return;
    operator1_ = node->GetChildInt32(properties, "condition_operator1");
    conditionValue1_ = node->GetChildText(properties, "condition_value1");
    caseSensitive1_ = ReadBoolXml(node, properties, "condition_case_sensitive1");
    logic_ = node->GetChildInt32(properties, "condition_logic_operator2");
    operator2_ = node->GetChildInt32(properties, "condition_operator2");
    conditionValue2_ = node->GetChildText(properties, "condition_value2");
    caseSensitive2_ = ReadBoolXml(node, properties, "condition_case_sensitive2");
    value1_.LoadXml(node, properties, "condition_obdii_value1");
    value2_.LoadXml(node, properties, "condition_obdii_value2");
}

void ZandelCondition::SetOperator1(int32_t op) {
    // The comparison must come before the assignment, or the old value would be gone and no change
    // would be seen. The other setters follow the same order.
    Change(op != operator1_);
    operator1_ = op;
}

void ZandelCondition::SetConditionValue1(const BaseString& text) {
    // Compared with case, so going from "on" to "ON" counts as a change even while the comparison
    // ignores case.
    Change(text.Compare(conditionValue1_.c_str()) != 0);
    conditionValue1_ = text;
}

void ZandelCondition::SetCaseSensitive1(bool caseSensitive) {
    Change(caseSensitive != caseSensitive1_);
    caseSensitive1_ = caseSensitive;
}

void ZandelCondition::SetLogicOperator(int32_t logic) {
    Change(logic != logic_);
    logic_ = logic;
}

void ZandelCondition::SetOperator2(int32_t op) {
    Change(op != operator2_);
    operator2_ = op;
}

void ZandelCondition::SetConditionValue2(const BaseString& text) {
    Change(text.Compare(conditionValue2_.c_str()) != 0);
    conditionValue2_ = text;
}

void ZandelCondition::SetCaseSensitive2(bool caseSensitive) {
    Change(caseSensitive != caseSensitive2_);
    caseSensitive2_ = caseSensitive;
}

void ZandelCondition::SetValue1(const ZandelObdiiValue& value) {
    value1_ = value;
    // The values are not compared here, so setting an equal one also causes a redraw.
    SetDirty(true);
}

void ZandelCondition::SetValue2(const ZandelObdiiValue& value) {
    value2_ = value;
    SetDirty(true);
}

wxString ZandelStateTracker::GetTypeName() const { return wxGetTranslation("State Tracker"); }

bool ZandelStateTracker::CanAcceptChild(const ZandelObject* candidate) const {
    return candidate != nullptr && candidate->GetTypeId() == kZandelStateItem;
}

// Searches in child order, so the first of several items with a matching id wins. Null means the
// tracker has nothing to draw.
ZandelObject* ZandelStateTracker::FindCurrentItem() const {
    for (ZandelObject* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        // The type has to be checked before the cast, since the child list holds plain
        // ZandelObject pointers.
        if (child->GetTypeId() != kZandelStateItem) continue;
        const auto* item = static_cast<const ZandelStateItem*>(child);
        if (item->GetStateId().CompareNoCase(currentState_.c_str()) == 0) return child;
    }
    return nullptr;
}

// The result tells whether an item matches, not whether the state changed. An unmatched state is
// stored as well, so an item that gets this id later is found without another call.
bool ZandelStateTracker::SetCurrentState(const BaseString& state) {
    if (state.Compare(currentState_.c_str()) != 0) {
        currentState_ = state;
        SetDirty(true);
    }
    return FindCurrentItem() != nullptr;
}

void ZandelStateTracker::SetTestPosition(double percent) {
    const int count = GetChildCount();
    if (count == 0) return;
    // The factor is 1 / 100.1, not 1 / 100, so that 100 percent stays inside the list: with 4
    // items it gives 3.996 and so index 3, where 0.01 would give 4. In the same way 50 percent
    // gives 1.998 and index 1.
    const double scaled = std::trunc(count * percent * 0.00999000999000999);
    // Outside 0 .. 100.1 (or not a number) the index would leave the list.
    int index = 0;
    // The limits are checked on the double, because converting one that does not fit into an int
    // is undefined.
    if (scaled >= count) {
        index = count - 1;
    } else if (scaled > 0) {
        index = static_cast<int>(scaled);
    }
    ZandelObject* child = GetChild(static_cast<uint32_t>(index));
    // A child that is not a state item leaves the current state as it was.
    if (child == nullptr || child->GetTypeId() != kZandelStateItem) return;
    SetCurrentState(static_cast<ZandelStateItem*>(child)->GetStateId());
}

void ZandelStateTracker::Draw(const ZandelRenderContext& context) {
    if (ChoiceDraw(FindCurrentItem(), context)) SetDirty(false);
}

cairo_path_t* ZandelStateTracker::CreatePath(const ZandelRenderContext& context) {
    return ChoicePath(FindCurrentItem(), context);
}

void ZandelStateTracker::SaveProperties(XmlElementHandle properties) {
    ZandelObject::SaveProperties(properties);
    XmlSetChildText(properties, "default_state", defaultState_.c_str());
}

void ZandelStateTracker::LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) {
    ZandelObject::LoadProperties(node, properties);
    // Unlike the condition's loading, a null node or null properties resets the value instead of
    // keeping the old one.
    defaultState_ = node != nullptr && properties != nullptr
                        ? node->GetChildText(properties, "default_state")
                        : "";
    // The running state is not saved, so a loaded tracker starts in its default state.
    currentState_ = defaultState_;
}

wxString ZandelStateItem::GetTypeName() const { return wxGetTranslation("State Item"); }

bool ZandelStateItem::IsVisible(bool ownOnly) const {
    const ZandelObject* parent = GetParent();
    // The state matters only in a full check on an item directly under a tracker. Anywhere else
    // the item behaves as an ordinary container, and this type test is what makes the cast below
    // valid.
    if (ownOnly || parent == nullptr || parent->GetTypeId() != kZandelStateTracker) {
        return ZandelContainer::IsVisible(ownOnly);
    }
    const auto* tracker = static_cast<const ZandelStateTracker*>(parent);
    if (stateId_.Compare(tracker->GetCurrentState().c_str()) != 0) return false;
    // Being the current item is not enough: the container's own visibility rules still apply.
    return ZandelContainer::IsVisible(false);
}

void ZandelStateItem::SaveProperties(XmlElementHandle properties) {
    ZandelContainer::SaveProperties(properties);
    XmlSetChildText(properties, "state_id", stateId_.c_str());
}

void ZandelStateItem::LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) {
    ZandelContainer::LoadProperties(node, properties);
    stateId_ =
        node != nullptr && properties != nullptr ? node->GetChildText(properties, "state_id") : "";
}

void ZandelStateItem::SetStateId(const BaseString& id) {
    // Setting the same id again returns early and so causes no redraw.
    if (id.Compare(stateId_.c_str()) == 0) return;
    stateId_ = id;
    SetDirty(true);
}
