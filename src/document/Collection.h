// The owning, 1-based list behind SlideCollection, IconCollection and
// ValueCollection: positions run 1..Count, and a position outside that range
// raises the index error 9. Members the views hold on to (slides, icons) are
// owned one by one, so they keep their address; Contiguous members (values)
// sit side by side in one allocation, which loading a large show needs.
#pragma once

#include "document/BindingClock.h"
#include "platform/Error.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace zel::detail {

enum class Layout { Stable, Contiguous };

template <class T, Layout kLayout = Layout::Stable>
class OwningCollection {
    static constexpr bool kContiguous = kLayout == Layout::Contiguous;
    using Slot = std::conditional_t<kContiguous, T, std::unique_ptr<T>>;
    using Storage = std::vector<Slot>;

    static T& Member(std::unique_ptr<T>& slot) { return *slot; }
    static const T& Member(const std::unique_ptr<T>& slot) { return *slot; }
    static T& Member(T& slot) { return slot; }
    static const T& Member(const T& slot) { return slot; }

    // Walks the members as references rather than as owning pointers.
    template <class Base, class Ref>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::remove_reference_t<Ref>*;
        using reference = Ref;

        Iterator() = default;
        explicit Iterator(Base base) : m_base(base) {}
        Ref operator*() const { return Member(*m_base); }
        pointer operator->() const { return &Member(*m_base); }
        Iterator& operator++() { ++m_base; return *this; }
        Iterator operator++(int) { Iterator old = *this; ++m_base; return old; }
        bool operator==(const Iterator& other) const { return m_base == other.m_base; }

    private:
        Base m_base{};
    };

public:
    using iterator = Iterator<typename Storage::iterator, T&>;
    using const_iterator = Iterator<typename Storage::const_iterator, const T&>;

    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }

    // 1-based; error 9 outside 1..Count.
    T& Item(int32_t index) { return Member(m_items[Offset(index)]); }
    const T& Item(int32_t index) const { return Member(m_items[Offset(index)]); }

    // Appends a new member with its defaults and returns it. A contiguous
    // collection moves its members when it grows: a reference to one holds
    // until the next change of the collection.
    T& Add()
    {
        if constexpr (kContiguous)
            return Placed(m_items.emplace_back());
        else
            return Append(std::make_unique<T>());
    }
    T& Append(std::unique_ptr<T> item)
    {
        if constexpr (kContiguous)
            return Placed(m_items.emplace_back(std::move(*item)));
        else
            return Placed(*m_items.emplace_back(std::move(item)));
    }
    // Appends a member that load(member) fills in; when load throws, the
    // collection is left as it was.
    template <class Load>
    T& AppendLoaded(Load&& load)
    {
        if constexpr (kContiguous) {
            T& member = m_items.emplace_back();
            try {
                load(member);
            } catch (...) {
                m_items.pop_back();
                throw;
            }
            return Placed(member);
        } else {
            auto member = std::make_unique<T>();
            load(*member);
            return Append(std::move(member));
        }
    }
    // Places the member after position `after` (0 = first); error 9 outside 0..Count.
    T& InsertAfter(int32_t after, std::unique_ptr<T> item)
    {
        if (after < 0 || after > Count())
            ThrowIndexError(after);
        if constexpr (kContiguous)
            return Placed(*m_items.insert(m_items.begin() + after, std::move(*item)));
        else
            return Placed(**m_items.insert(m_items.begin() + after, std::move(item)));
    }
    void Reserve(size_t count) { m_items.reserve(count); }
    void RemoveAll()
    {
        m_binding.Tick();
        m_items.clear();
    }
    // Releases every member (recursively, through their owners).
    void Terminate() { RemoveAll(); }

    // Puts the collection and its members into the show that clock counts for.
    void AttachBinding(BindingClock* clock)
    {
        m_binding.Attach(clock);
        for (auto& slot : m_items)
            AttachMember(Member(slot));
    }

    iterator begin() { return iterator(m_items.begin()); }
    iterator end() { return iterator(m_items.end()); }
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

protected:
    explicit OwningCollection(const char* name) : m_name(name) {}
    // A deep copy: every member is copied.
    OwningCollection(const OwningCollection& other) : m_name(other.m_name)
    {
        m_items.reserve(other.m_items.size());
        for (const auto& item : other.m_items) {
            if constexpr (kContiguous)
                m_items.push_back(item);
            else
                m_items.push_back(std::make_unique<T>(*item));
        }
    }
    OwningCollection& operator=(const OwningCollection&) = delete;
    OwningCollection(OwningCollection&&) = default;
    // The members taken over join the show this collection sits in.
    OwningCollection& operator=(OwningCollection&& other) noexcept
    {
        m_name = other.m_name;
        m_items = std::move(other.m_items);
        m_binding = std::move(other.m_binding);
        AttachBinding(m_binding.Clock());
        return *this;
    }

    [[noreturn]] void ThrowIndexError(int32_t index) const
    {
        throw PositionOutOfRange(std::string(m_name) + ".Item", "position", index, Count());
    }

private:
    size_t Offset(int32_t index) const
    {
        if (index < 1 || index > Count())
            ThrowIndexError(index);
        return static_cast<size_t>(index - 1);
    }

    void AttachMember(T& member) const
    {
        if constexpr (requires { member.AttachBinding(m_binding.Clock()); })
            member.AttachBinding(m_binding.Clock());
    }
    // A new member joins the collection's show (or none) and the show's index is out of date.
    T& Placed(T& member)
    {
        m_binding.Tick();
        AttachMember(member);
        return member;
    }

    const char* m_name;
    Storage m_items;
    // Report dispatch indexes the icons of a show; any change of the members invalidates it.
    BindingLink m_binding;
};

} // namespace zel::detail
