/*
 * Looks a hardware identifier up in one table and gives either its index, as the device number, or
 * its readable name. get_Version collects the platform's values and hands them to VersionOf, which
 * works from its arguments and the tables alone. Reordering the models would change their numbers,
 * and a 30th entry would collide with simulator number 29.
 */
#include "app/ios_device_hardware.h"

#include <array>

#include "platform/device_info.h"

namespace {

struct Model {
  const char* identifier;
  const char* name;
};

// Indexed by device number.
constexpr std::array<Model, 29> kModels = {{
    {"Phone1,1", "Phone 1"},         {"Phone1,2", "Phone 1S"},       {"Phone2,1", "Phone 2"},
    {"Pod1,1", "Pod 1"},             {"Pod2,1", "Pod 2"},            {"Slate1,1", "Slate 1 Classic"},
    {"Phone3,1", "Phone 3"},         {"Phone3,2", "Phone 3S"},       {"Slate2,1", "Slate 2"},
    {"Pod3,1", "Pod 3"},             {"Slate1,2", "Slate 1 Classic"}, {"Pocket1,1", "Pocket 1"},
    {"Pocket1,2", "Pocket 1"},       {"Pod4,1", "Pod 4"},            {"Slate1,3", "Slate 1 Classic"},
    {"Pocket1,3", "Pocket 1"},       {"Phone4,1", "Phone 4"},        {"Phone4,2", "Phone 4 Plus"},
    {"Slate3,1", "Slate 3"},         {"Slate3,2", "Slate 3"},        {"Pocket2,1", "Pocket 2"},
    {"Phone5,1", "Phone 5"},         {"Phone5,2", "Phone 5 Plus"},   {"Phone6,1", "Phone 6"},
    {"Phone6,2", "Phone 6 Plus"},    {"Phone7,1", "Phone 7"},        {"Phone7,2", "Phone 7 Plus"},
    {"Slate4,1", "Slate 4"},         {"Slate4,2", "Slate 4"},
}};

constexpr const char* kSimulators[] = {"Simulator32", "Simulator64"};
// A simulator whose model word holds this runs as a tablet.
constexpr const char* kTabletWord = "Slate";

}  // namespace

int32_t IOSDeviceHardware::get_Version() {
  return VersionOf(platform::DeviceInfo::HardwareIdentifier(), platform::DeviceInfo::Model(),
                   platform::DeviceInfo::MainScreenScale());
}

int32_t IOSDeviceHardware::VersionOf(const std::string& identifier, const std::string& model, float screen_scale) {
  for (size_t i = 0; i < kModels.size(); ++i)
    if (identifier == kModels[i].identifier) return static_cast<int32_t>(i);
  // Simulators are numbered by kind and screen: 29 and 30 for phones, 31 and 32 for tablets, the
  // higher of each pair for a scale above 1.5. "Simulator64" with a "Slate" model at scale 2 gives
  // 31 + 1 = 32.
  for (const char* simulator : kSimulators)
    if (identifier == simulator)
      return (model.find(kTabletWord) != std::string::npos ? 31 : 29) + (screen_scale > 1.5f ? 1 : 0);
  return kUnknown;
}

std::string iOSHardware::GetModel(const std::string& identifier) {
  for (const Model& m : kModels)
    if (identifier == m.identifier) return m.name;
  return identifier;
}
