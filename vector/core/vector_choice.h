// The kinds that choose which of their children is shown: ZandelCondition compares one or two
// live values with fixed values and shows its first child while that holds, its second
// otherwise; ZandelStateTracker shows the ZandelStateItem whose state id matches its current
// state. The choice is also what IsVisible reports for the children, so hidden branches are
// neither drawn nor used for paths (their values are still refreshed).
#ifndef ORV_VECTOR_CORE_VECTOR_CHOICE_H
#define ORV_VECTOR_CORE_VECTOR_CHOICE_H

#include "vector/core/vector_container.h"
#include "vector/core/vector_value.h"

class ZandelCondition : public ZandelObject {
public:
    // Comparison operators; the live value is the left side.
    enum : int32_t {
        kEqual = 1,
        kNotEqual = 2,
        kGreaterThan = 3,
        kGreaterThanOrEqual = 4,
        kLessThan = 5,
        kLessThanOrEqual = 6,
    };
    enum : int32_t { kLogicNone = 1, kLogicAnd = 2, kLogicOr = 3 };

    ZandelCondition() = default;
    // The copy has no test position.
    ZandelCondition(const ZandelCondition& other);

    uint32_t GetTypeId() const override { return kZandelCondition; }
    wxString GetTypeName() const override;
    ZandelObject* Clone() const override { return new ZandelCondition(*this); }
    // Every kind but the root and a layer.
    bool CanAcceptChild(const ZandelObject* candidate) const override;
    // Value 1, and value 2 unless the logic is None; dirty on a change.
    void UpdateValues() override;
    // Value 1 only.
    void SetTestNumber(double number) override;
    void SetTestText(const BaseString& text) override;
    void SetSmoothing(bool enabled, bool adaptive, uint32_t maxIntervalMs) override;
    StringArray GetRequiredPids() const override;
    // 50 and above shows the first child, below it the second; -1 follows the values again.
    void SetTestPosition(double percent) override;
    // The selected child when it is visible, with no save and restore around it; the
    // condition is clean only when it drew one.
    void Draw(const ZandelRenderContext& context) override;
    cairo_path_t* CreatePath(const ZandelRenderContext& context) override;
    bool ShowsChild(const ZandelObject* child) const override;
    // Base properties, then the fields in order and the two bindings; no pen or brush.
    void SaveProperties(XmlElementHandle properties) override;
    void LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) override;

    bool Evaluate() const;
    // A text-bound comparison, byte-wise or ignoring ASCII case.
    static bool CompareText(int32_t op, const BaseString& conditionText, bool caseSensitive,
                            const ZandelObdiiValue& value);
    // A number-bound one; a condition text that is not a number counts as 0.
    static bool CompareNumber(int32_t op, const BaseString& conditionText,
                              const ZandelObdiiValue& value);
    ZandelObject* GetFirstChoice() const { return GetFirstChild(); }
    ZandelObject* GetSecondChoice() const;
    ZandelObject* GetSelectedChild() const;

    int32_t GetOperator1() const { return operator1_; }
    void SetOperator1(int32_t op);
    BaseString GetConditionValue1() const { return conditionValue1_; }
    void SetConditionValue1(const BaseString& text);
    bool GetCaseSensitive1() const { return caseSensitive1_; }
    void SetCaseSensitive1(bool caseSensitive);
    int32_t GetLogicOperator() const { return logic_; }
    void SetLogicOperator(int32_t logic);
    int32_t GetOperator2() const { return operator2_; }
    void SetOperator2(int32_t op);
    BaseString GetConditionValue2() const { return conditionValue2_; }
    void SetConditionValue2(const BaseString& text);
    bool GetCaseSensitive2() const { return caseSensitive2_; }
    void SetCaseSensitive2(bool caseSensitive);
    double GetTestPosition() const { return testPosition_; }
    ZandelObdiiValue& GetValue1() { return value1_; }
    const ZandelObdiiValue& GetValue1() const { return value1_; }
    void SetValue1(const ZandelObdiiValue& value);
    ZandelObdiiValue& GetValue2() { return value2_; }
    const ZandelObdiiValue& GetValue2() const { return value2_; }
    void SetValue2(const ZandelObdiiValue& value);

private:
    static bool Compare(int32_t op, const BaseString& conditionText, bool caseSensitive,
                        const ZandelObdiiValue& value);
    void Change(bool changed);

    int32_t operator1_ = kEqual;
    BaseString conditionValue1_ = "0";
    bool caseSensitive1_ = false;
    int32_t logic_ = kLogicNone;
    int32_t operator2_ = kEqual;
    BaseString conditionValue2_ = "0";
    bool caseSensitive2_ = false;
    double testPosition_ = -1.0;
    ZandelObdiiValue value1_;
    ZandelObdiiValue value2_;
};

class ZandelStateTracker : public ZandelObject {
public:
    ZandelStateTracker() = default;
    ZandelStateTracker(const ZandelStateTracker& other) = default;

    uint32_t GetTypeId() const override { return kZandelStateTracker; }
    wxString GetTypeName() const override;
    ZandelObject* Clone() const override { return new ZandelStateTracker(*this); }
    // Only a State Item.
    bool CanAcceptChild(const ZandelObject* candidate) const override;
    // Positions 0 to 100 walk through the items in order; one below 0 gives the first, one
    // from 100.1 on the last.
    void SetTestPosition(double percent) override;
    // The current item when it is visible; the tracker is then clean.
    void Draw(const ZandelRenderContext& context) override;
    cairo_path_t* CreatePath(const ZandelRenderContext& context) override;
    void SaveProperties(XmlElementHandle properties) override;
    // The current state becomes the default state read.
    void LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) override;

    // The first child whose state id matches the current state ignoring ASCII case.
    ZandelObject* FindCurrentItem() const;
    BaseString GetCurrentState() const { return currentState_; }
    // Dirty when the text differs byte for byte; true when an item matches it.
    bool SetCurrentState(const BaseString& state);
    BaseString GetDefaultState() const { return defaultState_; }
    void SetDefaultState(const BaseString& state) { defaultState_ = state; }

private:
    BaseString defaultState_;
    BaseString currentState_;
};

class ZandelStateItem : public ZandelContainer {
public:
    ZandelStateItem() = default;
    ZandelStateItem(const ZandelStateItem& other) = default;

    uint32_t GetTypeId() const override { return kZandelStateItem; }
    wxString GetTypeName() const override;
    ZandelObject* Clone() const override { return new ZandelStateItem(*this); }
    // Under a State Tracker, hidden unless its id equals the current state byte for byte;
    // under any other parent, as a Container.
    bool IsVisible(bool ownOnly) const override;
    // The Container's properties, then "state_id".
    void SaveProperties(XmlElementHandle properties) override;
    void LoadProperties(XmlSettingsNode* node, XmlElementHandle properties) override;

    BaseString GetStateId() const { return stateId_; }
    void SetStateId(const BaseString& id);

private:
    BaseString stateId_ = "MyState";
};

#endif
