// The settings the tests' plugin stores and reads back through the host services inside its
// settings dialog; shared by the plugin and the tests that check them.
#ifndef ORV_TESTS_PLUGINS_TEST_PLUGIN_PROBE_H
#define ORV_TESTS_PLUGINS_TEST_PLUGIN_PROBE_H

static const char* const kProbeGroup = "Sensor Box";
static const char* const kProbeTextName = "Unit";
static const char* const kProbeText = "27 \xC2\xB0"
                                      "C";  // the degree sign in UTF-8
static const char* const kProbeNumberName = "Gain";
static const double kProbeNumber = 2.625;
static const char* const kProbeFourName = "Code";  // holds "abcd"
static const char* const kProbeLogText = "sensor box lost sync at 850 \xC2\xB0"
                                         "C";

#endif
