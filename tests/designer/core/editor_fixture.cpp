#include "tests/designer/core/editor_fixture.h"

namespace editortest {

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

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

wxArrayPGPoint PointList(const std::vector<PGPoint>& points) {
    wxArrayPGPoint list;
    for (const PGPoint& point : points) AppendPointToList(list, point);
    return list;
}

ZandelPathStruct PathItem(uint32_t kind, const std::vector<PGPoint>& points) {
    ZandelPathStruct item;
    item.type = kind;
    item.points = PointList(points);
    return item;
}

ZandelPathStructArray PathItems(const std::vector<ZandelPathStruct>& items) {
    ZandelPathStructArray list;
    for (const ZandelPathStruct& item : items) AppendPathItem(list, item);
    return list;
}

ZandelColorStopArray StopList(const std::vector<ZandelColorStop>& stops) {
    ZandelColorStopArray list;
    for (const ZandelColorStop& stop : stops) AppendColorStop(list, stop.offset, stop.color);
    return list;
}

OffsetScene::OffsetScene() {
    container = new ZandelContainer;
    container->SetOffsetX(10);
    root.GetChild(1)->AddChild(container);
    polygon = new ZandelPolygon;
    container->AddChild(polygon);
}

}  // namespace editortest
