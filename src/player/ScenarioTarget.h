// The component a scenario drives, as the player sees it: the host's event
// and message entry points and Terminate. ComponentTarget adapts any
// component offering those members (Monitor, StatusMonitor); a TargetGroup
// feeds several.
#pragma once

#include "platform/Variant.h"

#include <cstdint>
#include <vector>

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

// Several components fed the same host events and messages in the order
// they were added, as a host feeds every monitor registered for an event;
// terminated in the opposite order.
class TargetGroup : public ScenarioTarget {
public:
    // target must outlive the group.
    void Add(ScenarioTarget& target) { m_targets.push_back(&target); }

    void ProcessEvent(int16_t iEvent, const Variant& vData) override
    {
        for (ScenarioTarget* target : m_targets)
            target->ProcessEvent(iEvent, vData);
    }
    void ProcessMessage(int16_t iEvent, const Variant& vData) override
    {
        for (ScenarioTarget* target : m_targets)
            target->ProcessMessage(iEvent, vData);
    }
    void Terminate() override
    {
        for (auto target = m_targets.rbegin(); target != m_targets.rend(); ++target)
            (*target)->Terminate();
    }

private:
    std::vector<ScenarioTarget*> m_targets;
};

} // namespace zel::player
