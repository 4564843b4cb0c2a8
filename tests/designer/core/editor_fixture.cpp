/*
 * Reads the texts of an editor model as UTF-8 strings so that a test can compare a whole list at
 * once, writes typed text into its fields, and builds the stop lists and the small scene that the
 * models are tried on.
 */
#include "tests/designer/core/editor_fixture.h"

namespace editortest {

std::vector<std::string> Texts(const std::vector<wxString>& texts) {
    std::vector<std::string> out;
    for (const wxString& text : texts) out.push_back(Utf8(text));
    return out;
}

std::vector<std::string> Fields(const ListEditorModel& model) {
    std::vector<std::string> out;
    for (size_t i = 0; i < model.FieldCount(); ++i) out.push_back(Utf8(model.Field(i)));
    return out;
}

void Type(ListEditorModel& model, const std::vector<const char*>& texts) {
    for (size_t i = 0; i < texts.size(); ++i) model.SetField(i, wxString::FromUTF8(texts[i]));
}

ZandelColorStopArray StopList(const std::vector<ZandelColorStop>& stops) {
    ZandelColorStopArray list;
    for (const ZandelColorStop& stop : stops) AppendColorStop(list, stop.offset, stop.color);
    return list;
}

OffsetScene::OffsetScene() {
    container = new ZandelContainer;
    // This offset is what a pick has to take off: canvas x 50 becomes 40 inside the container.
    container->SetOffsetX(10);
    root.GetChild(1)->AddChild(container);
    polygon = new ZandelPolygon;
    container->AddChild(polygon);
}

}  // namespace editortest
