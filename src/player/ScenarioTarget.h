// The component a scenario drives, as the player sees it: the host's event
// and message entry points and Terminate. ComponentTarget adapts any
// component offering those members (Monitor, StatusMonitor), so the player
// needs none of their headers.
#pragma once

#include "platform/Variant.h"

#include <cstdint>

namespace zel::player {

class ScenarioTarget {
public:
    virtual ~ScenarioTarget() = default;
    virtual void ProcessEvent(int16_t iEvent, const Variant& vData) = 0;
    virtual void ProcessMessage(int16_t iEvent, const Variant& vData) = 0;
    virtual void Terminate() = 0;
};

template <class Component>
class ComponentTarget : public ScenarioTarget {
public:
    // component must outlive the target.
    explicit ComponentTarget(Component& component) : m_component(component) {}

    void ProcessEvent(int16_t iEvent, const Variant& vData) override { m_component.ProcessEvent(iEvent, vData); }
    void ProcessMessage(int16_t iEvent, const Variant& vData) override { m_component.ProcessMessage(iEvent, vData); }
    void Terminate() override { m_component.Terminate(); }

private:
    Component& m_component;
};

} // namespace zel::player
