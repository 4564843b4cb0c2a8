/*
 * Does the tree and attribute work behind the handles. Null arguments are answered with null,
 * false or zero, so callers can chain a search with the next step untested. TinyXML's attribute
 * list is a ring closed by an end marker inside the element, and attaching, detaching and the
 * attached test all rest on that: a linked attribute has a next pointer even when it is the last,
 * and an unlinked one has none.
 */
#include "base/xml/tinyxml_support.h"

#include <cstring>

namespace {

// Access to the private attribute list of TinyXML's element and attribute objects, through an
// explicit template instantiation (which may name private members).
template <typename Tag, typename Tag::type Member>
struct PrivateMember {
    // Defined inside the class, yet a function of the enclosing namespace; each instantiation
    // below thereby supplies the body of Get for its tag.
    friend typename Tag::type Get(Tag) { return Member; }
};

struct AttributeSetTag {
    using type = TiXmlAttributeSet TiXmlElement::*;
    // Declares Get so that a call with this tag finds it through its argument's type.
    friend type Get(AttributeSetTag);
};
struct AttributePrevTag {
    using type = TiXmlAttribute* TiXmlAttribute::*;
    friend type Get(AttributePrevTag);
};
// Has the same member type as AttributePrevTag; only the separate tag type keeps the two Get
// functions apart.
struct AttributeNextTag {
    using type = TiXmlAttribute* TiXmlAttribute::*;
    friend type Get(AttributeNextTag);
};

template struct PrivateMember<AttributeSetTag, &TiXmlElement::attributeSet>;
template struct PrivateMember<AttributePrevTag, &TiXmlAttribute::prev>;
template struct PrivateMember<AttributeNextTag, &TiXmlAttribute::next>;

// Returns a reference, so the link can be assigned as well as read. Unlike TinyXML's own Next(),
// which gives null after the last attribute, these show the raw pointer, which there leads to the
// end marker.
TiXmlAttribute*& Prev(TiXmlAttribute* a) { return a->*Get(AttributePrevTag()); }
TiXmlAttribute*& Next(TiXmlAttribute* a) { return a->*Get(AttributeNextTag()); }

}  // namespace

TiXmlDocument* NewTinyDocument() {
    TiXmlDocument* document = new TiXmlDocument;
    document->LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", "no"));
    return document;
}

TiXmlElement* TinyCreateRootElement(TiXmlDocument* document, const char* name) {
    if (document == nullptr || name == nullptr) return nullptr;
    document->LinkEndChild(new TiXmlElement(name));
    return document->RootElement();
}

bool TinyDeleteElement(TiXmlElement* element) {
    if (element == nullptr) return false;
    TiXmlNode* parent = element->Parent();
    // RemoveChild unlinks the element and deletes it, so a further delete here would free it
    // twice.
    if (parent != nullptr) return parent->RemoveChild(element);
    delete element;
    return true;
}

TiXmlElement* TinyLinkChild(TiXmlElement* parent, TiXmlElement* element) {
    // An element under two parents would be freed by both, so one that has a parent is refused.
    if (parent == nullptr || element == nullptr || element->Parent() != nullptr) return nullptr;
    if (element == parent) return nullptr;
    TiXmlNode* linked = parent->LinkEndChild(element);
    return linked != nullptr ? linked->ToElement() : nullptr;
}

TiXmlElement* TinyFirstChildElement(TiXmlElement* element) {
    if (element == nullptr) return nullptr;
    TiXmlNode* child = element->FirstChild();
    // Looks at the first node only: in <a>text<b/></a> the answer is null although b exists.
    return child != nullptr ? child->ToElement() : nullptr;
}

TiXmlElement* TinyFindChild(TiXmlElement* parent, const char* name) {
    if (parent == nullptr || name == nullptr) return nullptr;
    return parent->FirstChildElement(name);
}

TiXmlElement* TinyChildAt(TiXmlElement* parent, uint32_t index) {
    if (parent == nullptr) return nullptr;
    for (TiXmlElement* child = parent->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        // Compares before counting down: index 2 is seen as 2, 1, 0 and stops at the third
        // element. An index past the end runs out of children and gives null.
        if (index-- == 0) return child;
    }
    return nullptr;
}

uint32_t TinyCountChildElements(TiXmlElement* parent) {
    uint32_t count = 0;
    if (parent == nullptr) return 0;
    for (TiXmlElement* child = parent->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        ++count;
    }
    return count;
}

const char* TinyElementText(const TiXmlElement* element) {
    if (element == nullptr) return nullptr;
    return element->GetText();
}

const char* TinySetElementText(TiXmlElement* element, const char* text) {
    if (element == nullptr || text == nullptr) return nullptr;
    // Only the first text child changes: setting z on x<b/>y gives z<b/>y. The returned pointer
    // belongs to the text node and lasts until its value changes or it is deleted.
    for (TiXmlNode* child = element->FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (TiXmlText* textNode = child->ToText()) {
            textNode->SetValue(text);
            return textNode->Value();
        }
    }
    TiXmlText* textNode = new TiXmlText(text);
    element->LinkEndChild(textNode);
    return textNode->Value();
}

TiXmlAttribute* TinyFindAttribute(TiXmlElement* element, const char* name) {
    if (element == nullptr || name == nullptr) return nullptr;
    for (TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
        // Exact comparison, so ID and id are different names.
        if (std::strcmp(a->Name(), name) == 0) return a;
    }
    return nullptr;
}

TiXmlAttribute* TinyAttributeAt(TiXmlElement* element, uint32_t index) {
    if (element == nullptr) return nullptr;
    for (TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
        if (index-- == 0) return a;
    }
    return nullptr;
}

uint32_t TinyCountAttributes(TiXmlElement* element) {
    uint32_t count = 0;
    if (element == nullptr) return 0;
    for (TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) ++count;
    return count;
}

TiXmlAttribute* TinyAttachAttribute(TiXmlElement* element, TiXmlAttribute* attribute) {
    if (element == nullptr || attribute == nullptr || TinyIsAttached(attribute)) return nullptr;
    // TinyXML knows the end marker by its empty name and value, so a nameless attribute could cut
    // a walk through the list short.
    if (attribute->Name()[0] == 0) return nullptr;
    if (TinyFindAttribute(element, attribute->Name()) != nullptr) return nullptr;
    (element->*Get(AttributeSetTag())).Add(attribute);
    return attribute;
}

bool TinyIsAttached(TiXmlAttribute* attribute) {
    return attribute != nullptr && Next(attribute) != nullptr;
}

void TinyDetachAttribute(TiXmlAttribute* attribute) {
    if (!TinyIsAttached(attribute)) return;
    // The neighbours are joined while the attribute's own links are still intact. In a ring of
    // marker, A, B, taking out A makes B follow the marker and the marker precede B; as the marker
    // is a neighbour like any other, first and last need no special case.
    Next(Prev(attribute)) = Next(attribute);
    Prev(Next(attribute)) = Prev(attribute);
    // Cleared links make TinyIsAttached false, so the attribute can be linked again or deleted.
    Prev(attribute) = nullptr;
    Next(attribute) = nullptr;
}
