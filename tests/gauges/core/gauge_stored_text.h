// Every stored field of a gauge as one text, the gauge_info element printed, so that tests
// compare two gauges field by field in one assertion.
#ifndef ORV_TESTS_GAUGES_CORE_GAUGE_STORED_TEXT_H
#define ORV_TESTS_GAUGES_CORE_GAUGE_STORED_TEXT_H

#include <string>

#include <gtest/gtest.h>

#include "base/base_string.h"
#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "gauges/core/gauge_info.h"

inline std::string GaugeStoredText(const GaugeInfo& gauge) {
    XmlDocumentHandle document = XmlNewDocument();
    WriteGaugeInfoXml(XmlCreateRootElement(document, "gauge"), gauge);
    BaseString text;
    EXPECT_TRUE(SaveXmlDocumentToText(text, document));
    XmlDeleteDocument(document);
    return text.c_str();
}

#endif
