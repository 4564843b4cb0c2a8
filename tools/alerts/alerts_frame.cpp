/*
 * Builds a tab where the user keeps a tree of alerts with their conditions beneath them, edits the
 * selected item in a property grid and sees items coloured by their latest state. The tree is also
 * the data store: an item's data owns its record, so deleting the item frees the record. ReadXml
 * fills the tree and WriteXml walks it to save. Loading, refreshing, adding, editing and deleting
 * through the controls lead to EvaluateAllAlerts, which judges the conditions, runs the alert's
 * actions and then repaints it. Two small adapters give the evaluation code the current log and
 * the session state.
 */
#include "tools/alerts/alerts_frame.h"

#include <utility>
#include <vector>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "app/core/obdii_worker.h"
#include "app/tab_host.h"
#include "session/core/configuration_modified.h"
#include "tools/core/alerts_list.h"

namespace {

// The current log file of the program, and the tab host for the bookmark strip.
class AlertsFrameLog : public AlertLog {
public:
    // The tab is borrowed, not owned. The frame passes itself and owns this object, so the pointer
    // stays good for as long as the adapter is used.
    explicit AlertsFrameLog(const KestrixChildFrame* tab) : tab_(tab) {}
    bool GetCurrentFramePidValue(const BaseString& uniqueId, ObdiiPidValue& value) override {
        // The log is looked up on every call and never kept, so a log that is opened, replaced or
        // closed between evaluations is picked up. With no log the answer is false and value is
        // left untouched.
        LogFile* log = GetCurrentLogFile();
        return log != nullptr && log->GetCurrentFramePidValue(uniqueId, value);
    }
    uint32_t GetCurrentFrameIndex() override {
        LogFile* log = GetCurrentLogFile();
        return log != nullptr ? log->GetCurrentFrameIndex() : 0;
    }
    void AddBookmark(uint32_t frameIndex, const wxString& note) override {
        LogFile* log = GetCurrentLogFile();
        // The note is handed on as UTF-8. Without a log the bookmark is dropped silently.
        if (log != nullptr) log->AddBookmark(frameIndex, BaseString(note.utf8_str().data()));
    }
    void BookmarksChanged() override {
        KestrixTabHost* host = TabHostOf(tab_);
        if (host != nullptr) host->OnLogBookmarkAdded();
    }

private:
    const KestrixChildFrame* tab_;
};

// The worker's session and the host's playback.
class AlertsFrameSession : public AlertSession {
public:
    explicit AlertsFrameSession(const KestrixChildFrame* tab) : tab_(tab) {}
    bool IsPlaybackActive() override {
        KestrixTabHost* host = TabHostOf(tab_);
        return host != nullptr && host->IsPlaybackActive();
    }
    // The leading :: picks the global function. Without it the method would call itself without
    // end, and the same goes for IsRecording.
    bool IsLoggingActive() override { return ::IsLoggingActive(); }
    bool IsRecording() override { return ::IsRecording(); }

private:
    const KestrixChildFrame* tab_;
};

// The order matters: the index in this table is the number stored in conditionOperator, so "Less
// Than (<)" is 3. wxTRANSLATE only marks the texts for the catalogue; the translation itself
// happens when the grid is filled.
const char* const kAlertsOperatorLabels[] = {
    wxTRANSLATE("Equal To (==)"),
    wxTRANSLATE("Not Equal To (!=)"),
    wxTRANSLATE("Greater Than (>)"),
    wxTRANSLATE("Less Than (<)"),
    wxTRANSLATE("Greater Than Or Equal To (>=)"),
    wxTRANSLATE("Less Than Or Equal To (<=)"),
};

wxPanel* AlertsLegendSwatch(wxWindow* parent, int id, const wxColour& colour) {
    auto* swatch = new wxPanel(parent, id, wxDefaultPosition, wxSize(10, 10), wxSIMPLE_BORDER);
    swatch->SetBackgroundColour(colour);
    return swatch;
}

}  // namespace

// Takes over the record. wxTreeCtrl deletes the item data together with its item, which is what
// ends the record's life.
AlertTreeItemData::AlertTreeItemData(std::unique_ptr<AlertRecord> record)
    : record_(std::move(record)) {}

// The adapters are made before the window exists, which works because they only store the pointer.
// The window must then be created before CreateControls can give it children.
AlertsFrame::AlertsFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                         const wxPoint& position, const wxSize& size, long style)
    : log_(std::make_unique<AlertsFrameLog>(this)),
      session_(std::make_unique<AlertsFrameSession>(this)) {
    KestrixChildFrame::Create(parent, id, title, position, size, style);
    CreateControls();
    Layout();
    Centre(wxBOTH);
    // A tree control accepts one root, so it is emptied before the root is added. The root is
    // hidden and carries no record; it serves as the parent of the alerts, and the code below
    // compares items against it.
    tree_->DeleteAllItems();
    tree_->AddRoot("Root");
}

KestrixChildFrame* AlertsFrame::Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                     const wxSize& size) {
    // Allocated with new because wx windows are destroyed by the toolkit through their parent, so
    // the caller must not delete the result.
    return new AlertsFrame(frame, id, title, wxDefaultPosition, size);
}

void AlertsFrame::CreateControls() {
    auto* panel =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    SetSizer(frameSizer);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    panel->SetSizer(sizer);
    // Single selection is relied on below, since GetSelection is meant for trees that allow one
    // selected item.
    tree_ = new wxTreeCtrl(panel, kTreeId, wxDefaultPosition, wxSize(100, 100),
                           wxTR_HAS_BUTTONS | wxTR_NO_LINES | wxTR_ROW_LINES | wxTR_HIDE_ROOT |
                               wxTR_FULL_ROW_HIGHLIGHT | wxTR_SINGLE,
                           wxDefaultValidator, "treeCtrl");
    sizer->Add(tree_, 1, wxEXPAND | wxALL, 5);

    auto* column = new wxBoxSizer(wxVERTICAL);
    sizer->Add(column, 0, wxEXPAND | wxALL, 5);
    auto* operations = new wxStaticBoxSizer(wxVERTICAL, panel, _("Operations"));
    column->Add(operations, 0, wxEXPAND | wxALL, 5);
    // The controls of a group are children of its static box and not of the panel. Their button
    // events still climb through the parents to the frame, where the handlers are bound.
    wxWindow* box = operations->GetStaticBox();
    operations->Add(new wxButton(box, kAddAlertId, _("Add Alert")), 0, wxEXPAND | wxALL, 5);
    operations->Add(new wxButton(box, kAddConditionId, _("Add Condition")), 0, wxEXPAND | wxALL, 5);
    operations->Add(new wxButton(box, kDeleteItemId, _("Delete Item")), 0, wxEXPAND | wxALL, 5);

    auto* settings = new wxStaticBoxSizer(wxVERTICAL, panel, _("Settings"));
    column->Add(settings, 1, wxEXPAND | wxALL, 5);
    grid_ = new wxPropertyGrid(settings->GetStaticBox(), kGridId, wxDefaultPosition,
                               wxSize(300, 150), wxPG_DEFAULT_STYLE | wxSIMPLE_BORDER);
    settings->Add(grid_, 1, wxEXPAND | wxALL, 5);

    auto* legend = new wxStaticBoxSizer(wxVERTICAL, panel, _("Legend"));
    column->Add(legend, 0, wxEXPAND | wxALL, 5);
    wxWindow* legendBox = legend->GetStaticBox();
    auto* rows = new wxFlexGridSizer(3, 2, 0, 0);
    legend->Add(rows, 0, wxALL, 5);
    const struct {
        int id;
        wxColour colour;
        const char* text;
    } kRows[] = {
        {10001, wxColour(255, 0, 0),
         wxTRANSLATE("Alert data does not match the conditions specified")},
        {10000, wxColour(0, 255, 0), wxTRANSLATE("Alert data matches the conditions specified")},
        {10002, wxColour(255, 255, 0), wxTRANSLATE("Data not available to evaluate conditions")},
    };
    // The texts in the table are only marked for translation, so each is translated here as its
    // row is made.
    for (const auto& row : kRows) {
        rows->Add(AlertsLegendSwatch(legendBox, row.id, row.colour), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 5);
        rows->Add(new wxStaticText(legendBox, 5105, wxGetTranslation(row.text)), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }

    // The tree's selection event is bound on the tree itself, while the rest are caught on the
    // frame and told apart by id. A control given another id would lose its handler without any
    // error.
    tree_->Bind(wxEVT_TREE_SEL_CHANGED, &AlertsFrame::OnTreeSelChanged, this, kTreeId);
    Bind(wxEVT_BUTTON, &AlertsFrame::OnAddAlert, this, kAddAlertId);
    Bind(wxEVT_UPDATE_UI, &AlertsFrame::OnUpdateAddAlert, this, kAddAlertId);
    Bind(wxEVT_BUTTON, &AlertsFrame::OnAddCondition, this, kAddConditionId);
    Bind(wxEVT_UPDATE_UI, &AlertsFrame::OnUpdateAddCondition, this, kAddConditionId);
    Bind(wxEVT_BUTTON, &AlertsFrame::OnDeleteItem, this, kDeleteItemId);
    Bind(wxEVT_UPDATE_UI, &AlertsFrame::OnUpdateDeleteItem, this, kDeleteItemId);
    Bind(wxEVT_UPDATE_UI, &AlertsFrame::OnUpdateGrid, this, kGridId);
    Bind(wxEVT_PG_CHANGED, &AlertsFrame::OnGridChanged, this, kGridId);
}

// Holds raw pointers to objects the frame owns, so a context is built for each use and should not
// outlive the frame. A sound output set in sound_ takes precedence over the program's own.
AlertContext AlertsFrame::Context() {
    AlertContext context;
    context.log = log_.get();
    context.session = session_.get();
    context.sound = sound_ != nullptr ? sound_ : &GetSoundOutput();
    return context;
}

// Depth alone tells the two kinds apart: an alert is a direct child of the hidden root. The
// validity and root checks come first because GetItemParent needs a valid item.
bool AlertsFrame::IsAlertItem(const wxTreeItemId& item) const {
    return item.IsOk() && item != tree_->GetRootItem() &&
           tree_->GetItemParent(item) == tree_->GetRootItem();
}

// Whatever lies below an alert counts as a condition; for root, alert A and its child C, the
// parent of C is A and not the root.
bool AlertsFrame::IsConditionItem(const wxTreeItemId& item) const {
    return item.IsOk() && item != tree_->GetRootItem() && !IsAlertItem(item);
}

AlertRecord* AlertsFrame::GetRecord(const wxTreeItemId& item) const {
    if (!item.IsOk() || item == tree_->GetRootItem()) return nullptr;
    // The cast is unchecked and relies on each item below the root having been appended with an
    // AlertTreeItemData. The returned pointer is good only until its item is deleted.
    auto* data = static_cast<AlertTreeItemData*>(tree_->GetItemData(item));
    return data != nullptr ? &data->Record() : nullptr;
}

void AlertsFrame::EvaluateAllAlerts() {
    const wxTreeItemId root = tree_->GetRootItem();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId alert = tree_->GetFirstChild(root, cookie); alert.IsOk();
         alert = tree_->GetNextChild(root, cookie)) {
        // The order matters: when the actions start, the alert's record still holds the state from
        // the previous round, and UpdateItemDisplay overwrites it afterwards.
        const int32_t state = EvaluateAlert(alert);
        ApplyAlertActions(alert, state);
        UpdateItemDisplay(alert, state);
    }
}

// The evaluation works on plain records and knows nothing of the tree, so the pairs in items lead
// each reported record back to its item. Records are matched by address, which is unique because
// each item owns its own, so two conditions with equal settings are not confused.
int32_t AlertsFrame::EvaluateAlert(const wxTreeItemId& item) {
    std::vector<std::pair<AlertRecord*, wxTreeItemId>> items;
    std::vector<AlertRecord*> conditions;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree_->GetFirstChild(item, cookie); child.IsOk();
         child = tree_->GetNextChild(item, cookie)) {
        if (AlertRecord* record = GetRecord(child)) {
            items.emplace_back(record, child);
            conditions.push_back(record);
        }
    }
    return EvaluateAlertConditions(conditions, *log_, [&](AlertRecord& record, int32_t state) {
        for (const auto& entry : items) {
            if (entry.first == &record) UpdateItemDisplay(entry.second, state);
        }
    });
}

// Gives the state without storing it or repainting the item. An item with no record, the root
// included, counts as having no data.
int32_t AlertsFrame::EvaluateCondition(const wxTreeItemId& item) {
    AlertRecord* record = GetRecord(item);
    return record != nullptr ? ::EvaluateCondition(*record, *log_) : kAlertStateNoData;
}

void AlertsFrame::ApplyAlertActions(const wxTreeItemId& item, int32_t state) {
    AlertRecord* record = GetRecord(item);
    // Sounds and bookmarks are settings of alerts, so a condition passed here is ignored.
    if (record == nullptr || !IsAlertItem(item)) return;
    ::ApplyAlertActions(*record, state, Context());
}

void AlertsFrame::UpdateItemDisplay(const wxTreeItemId& item, int32_t state) {
    AlertRecord* record = GetRecord(item);
    if (record == nullptr) return;
    // Stored before the text is built, because the formatting functions receive the record. This
    // also replaces the placeholder text an item was appended with.
    record->state = state;
    const AlertColour colour = AlertStateColour(state);
    tree_->SetItemBackgroundColour(item, wxColour(colour.red, colour.green, colour.blue));
    tree_->SetItemText(item, IsAlertItem(item) ? FormatAlertItemText(*record)
                                               : FormatConditionItemText(*record));
}

void AlertsFrame::ReadXml(XmlElementHandle alertsData) {
    const wxTreeItemId root = tree_->GetRootItem();
    // Deletes the old items along with their records but keeps the root, so loading replaces the
    // list and does not add to it.
    tree_->DeleteChildren(root);
    for (AlertListEntry& entry : ReadAlertsList(alertsData)) {
        // The name is copied first because the order in which arguments are evaluated is not
        // fixed: the move in the call below could empty entry.alert before its name was read.
        const wxString name = entry.alert->name;
        const wxTreeItemId alert =
            tree_->AppendItem(root, name, -1, -1, new AlertTreeItemData(std::move(entry.alert)));
        for (auto& condition : entry.conditions) {
            tree_->AppendItem(alert, "Condition", -1, -1,
                              new AlertTreeItemData(std::move(condition)));
        }
        tree_->Expand(alert);
    }
    // Gives the new items their real texts and colours; until then conditions just read
    // "Condition".
    EvaluateAllAlerts();
    const wxTreeItemId selected = tree_->GetSelection();
    if (selected.IsOk() && selected != root) ShowItemProperties(selected);
}

XmlElementHandle AlertsFrame::WriteXml() const {
    // The list element is returned even when there are no alerts. Alerts and conditions are
    // written in tree order, so a reload can show them in the same order.
    XmlElementHandle list = CreateAlertsListElement();
    const wxTreeItemId root = tree_->GetRootItem();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId alert = tree_->GetFirstChild(root, cookie); alert.IsOk();
         alert = tree_->GetNextChild(root, cookie)) {
        const AlertRecord* record = GetRecord(alert);
        if (record == nullptr) continue;
        std::vector<const AlertRecord*> conditions;
        // The inner walk needs its own cookie, since sharing one would lose the outer walk's
        // place.
        wxTreeItemIdValue inner;
        for (wxTreeItemId child = tree_->GetFirstChild(alert, inner); child.IsOk();
             child = tree_->GetNextChild(alert, inner)) {
            if (const AlertRecord* condition = GetRecord(child)) conditions.push_back(condition);
        }
        WriteAlertElement(list, *record, conditions);
    }
    return list;
}

void AlertsFrame::DeleteAllAlerts() { tree_->DeleteChildren(tree_->GetRootItem()); }

void AlertsFrame::OnRefresh() { EvaluateAllAlerts(); }

// Rebuilds the grid from the record of the item. An invalid item or the root has no record and
// leaves the grid empty, which OnDeleteItem uses to clear it. The untranslated second names, such
// as "AlertName", are the keys OnPropertyChanged reads back, so both places must change together.
void AlertsFrame::ShowItemProperties(const wxTreeItemId& item) {
    grid_->Clear();
    const AlertRecord* record = GetRecord(item);
    if (record != nullptr && IsAlertItem(item)) {
        grid_->Append(new wxPropertyCategory(_("Alert Settings"), "AlertSettings"));
        grid_->Append(new wxStringProperty(_("Alert Name"), "AlertName", record->name));
        grid_->Append(new wxBoolProperty(_("Play Sound"), "PlaySound", record->playSound));
        grid_->Append(new wxBoolProperty(_("Loop Sound"), "LoopSound", record->loopSound));
        grid_->Append(
            new wxFileProperty(_("Sound File Name"), "SoundFileName", record->soundFileName));
        grid_->Append(new wxBoolProperty(_("Add Bookmark"), "AddBookmark", record->addBookmark));
    } else if (record != nullptr) {
        grid_->Append(new wxPropertyCategory(_("Condition Settings"), "ConditionSettings"));
        grid_->Append(new wxStringProperty(_("PID"), "ConditionPid", record->pid));
        grid_->Append(new wxBoolProperty(_("Metric"), "MetricValue", record->metric));
        wxPGChoices choices;
        // The bound must match the number of labels, and i becomes the value of the choice, so the
        // grid hands back the operator number directly.
        for (int i = 0; i < 6; ++i) choices.Add(wxGetTranslation(kAlertsOperatorLabels[i]), i);
        grid_->Append(new wxEnumProperty(_("Condition Operator"), "ConditionOperator", choices,
                                         static_cast<int>(record->conditionOperator)));
        grid_->Append(new wxStringProperty(_("Condition Value"), "ConditionValue", record->value));
        grid_->SetPropertyValue("ConditionOperator", static_cast<long>(record->conditionOperator));
    }
    // Comes after the properties are appended because it works on those already in the grid.
    grid_->SetPropertyAttributeAll(wxPG_BOOL_USE_CHECKBOX, true);
    grid_->SetSplitterLeft(true);
    grid_->Refresh();
}

// Copies all the values from the grid, not just the changed one, so the grid must be showing this
// same item; otherwise the record would be given another item's values or blanks.
void AlertsFrame::OnPropertyChanged(const wxTreeItemId& item) {
    AlertRecord* record = GetRecord(item);
    if (record == nullptr) return;
    if (IsAlertItem(item)) {
        record->name = grid_->GetPropertyValueAsString("AlertName");
        record->playSound = grid_->GetPropertyValueAsBool("PlaySound");
        record->loopSound = grid_->GetPropertyValueAsBool("LoopSound");
        record->addBookmark = grid_->GetPropertyValueAsBool("AddBookmark");
        // Any edit of an alert stops its sound, before the file name or the loaded sound can
        // change.
        record->StopSound();
        const wxString fileName = grid_->GetPropertyValueAsString("SoundFileName");
        // The file is loaded only when its name differs, so ticking Loop Sound, for example, does
        // not load it again. A failed load is reported and the edit carries on.
        if (fileName != record->soundFileName) {
            record->soundFileName = fileName;
            if (!LoadSoundFile(*record, fileName)) {
                ShowMessage(_("Error loading sound file!"), _("Error"),
                            wxOK | wxICON_ERROR | wxCENTRE);
            }
        }
    } else {
        record->pid = grid_->GetPropertyValueAsString("ConditionPid");
        record->metric = grid_->GetPropertyValueAsBool("MetricValue");
        record->conditionOperator =
            static_cast<uint32_t>(grid_->GetPropertyValueAsLong("ConditionOperator"));
        record->value = grid_->GetPropertyValueAsString("ConditionValue");
    }
    // An edited condition can change the state of its alert, so the whole tree is judged again.
    EvaluateAllAlerts();
}

// The hidden root does not count as a selection, so callers may take the selected item to be an
// alert or a condition.
bool AlertsFrame::HasSelection() const {
    const wxTreeItemId selected = tree_->GetSelection();
    return selected.IsOk() && selected != tree_->GetRootItem();
}

int AlertsFrame::ShowMessage(const wxString& text, const wxString& caption, long style) {
    // A handler set in messageBox_ answers in place of the real box, and its result is treated as
    // the user's choice.
    if (messageBox_) return messageBox_(text, caption, style);
    return wxMessageBox(text, caption, style, this);
}

void AlertsFrame::AddItem(const wxTreeItemId& parent, std::unique_ptr<AlertRecord> record,
                          const wxString& text) {
    const wxTreeItemId item =
        tree_->AppendItem(parent, text, -1, -1, new AlertTreeItemData(std::move(record)));
    tree_->EnsureVisible(item);
    // Selecting the item makes it the one that ShowItemProperties reads below. The evaluation in
    // between swaps the placeholder text for the formatted one.
    tree_->SelectItem(item);
    EvaluateAllAlerts();
    ShowItemProperties(tree_->GetSelection());
    SetConfigurationModified(true);
}

void AlertsFrame::OnTreeSelChanged(wxTreeEvent& event) {
    // The event can carry an invalid item when nothing is selected any more; the grid is then left
    // to OnUpdateGrid.
    if (event.GetItem().IsOk()) ShowItemProperties(event.GetItem());
}

void AlertsFrame::OnAddAlert(wxCommandEvent&) {
    auto record = std::make_unique<AlertRecord>();
    record->name = _("New Alert");
    AddItem(tree_->GetRootItem(), std::move(record), "Alert");
}

// Leaves the button as it is, since an alert can be added with nothing selected.
void AlertsFrame::OnUpdateAddAlert(wxUpdateUIEvent&) {}

void AlertsFrame::OnAddCondition(wxCommandEvent&) {
    if (!HasSelection()) return;
    wxTreeItemId alert = tree_->GetSelection();
    // Climbs to the alert that holds the selection. With a condition selected the first step
    // reaches its alert, whose parent is the root, and the loop stops, so the new condition
    // becomes a sibling. The check above is needed because the root has no parent for the loop to
    // stop at.
    while (tree_->GetItemParent(alert) != tree_->GetRootItem()) {
        alert = tree_->GetItemParent(alert);
    }
    AddItem(alert, std::make_unique<AlertRecord>(), "Condition");
}

void AlertsFrame::OnUpdateAddCondition(wxUpdateUIEvent& event) { event.Enable(HasSelection()); }

void AlertsFrame::OnDeleteItem(wxCommandEvent&) {
    if (!HasSelection()) return;
    const wxTreeItemId selected = tree_->GetSelection();
    const wxString question = IsConditionItem(selected)
                                  ? _("Are you sure you want to delete this condition?")
                                  : _("Are you sure you want to delete this alert and all its "
                                      "conditions?");
    // Any answer but yes, closing the box included, keeps the item.
    if (ShowMessage(question, _("Confirm Delete"), wxYES_NO | wxICON_WARNING | wxCENTRE) != wxYES) {
        return;
    }
    // Deleting an alert takes its conditions and all their records with it, so no record pointer
    // from before this line may be used after it.
    tree_->Delete(selected);
    EvaluateAllAlerts();
    // The tree may have moved the selection to another item. If nothing is selected, the invalid
    // item empties the grid.
    ShowItemProperties(HasSelection() ? tree_->GetSelection() : wxTreeItemId());
    SetConfigurationModified(true);
}

void AlertsFrame::OnUpdateDeleteItem(wxUpdateUIEvent& event) { event.Enable(HasSelection()); }

// Update events arrive again and again while the program is idle, so the grid is touched only when
// its enabled state has to change. Clearing it on every event would cause needless repainting.
void AlertsFrame::OnUpdateGrid(wxUpdateUIEvent&) {
    if (HasSelection()) {
        if (!grid_->IsEnabled()) {
            grid_->Refresh();
            grid_->Enable(true);
        }
    } else if (grid_->IsEnabled()) {
        grid_->Clear();
        grid_->Refresh();
        grid_->Enable(false);
    }
}

void AlertsFrame::OnGridChanged(wxPropertyGridEvent&) {
    // The grid shows the selected item, so that is the record to write to. This event reports
    // edits by the user, so filling the grid in ShowItemProperties does not mark the configuration
    // as modified.
    OnPropertyChanged(tree_->GetSelection());
    SetConfigurationModified(true);
}
