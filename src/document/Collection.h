// The owning, 1-based list behind SlideCollection, IconCollection and
// ValueCollection: members are owned through std::unique_ptr, positions run
// 1..Count, and a position outside that range raises the index error 9.
#pragma once

#include "document/FeatureIndex.h"
#include "platform/Error.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace zel::detail {

template <class T>
class OwningCollection {
    using Storage = std::vector<std::unique_ptr<T>>;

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
        Ref operator*() const { return **m_base; }
        pointer operator->() const { return m_base->get(); }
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
    T& Item(int32_t index) { return *m_items[Offset(index)]; }
    const T& Item(int32_t index) const { return *m_items[Offset(index)]; }

    // Appends a new member with its defaults and returns it.
    T& Add() { return Append(std::make_unique<T>()); }
    T& Append(std::unique_ptr<T> item)
    {
        NoteBindingChange();
        m_items.push_back(std::move(item));
        return *m_items.back();
    }
    // Places the member after position `after` (0 = first); error 9 outside 0..Count.
    T& InsertAfter(int32_t after, std::unique_ptr<T> item)
    {
        if (after < 0 || after > Count())
            ThrowIndexError(after);
        NoteBindingChange();
        return **m_items.insert(m_items.begin() + after, std::move(item));
    }
    void RemoveAll()
    {
        NoteBindingChange();
        m_items.clear();
    }
    // Releases every member (recursively, through their owners).
    void Terminate() { RemoveAll(); }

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
        for (const auto& item : other.m_items)
            m_items.push_back(std::make_unique<T>(*item));
    }
    OwningCollection& operator=(const OwningCollection&) = delete;
    OwningCollection(OwningCollection&&) = default;
    OwningCollection& operator=(OwningCollection&&) = default;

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

    const char* m_name;
    Storage m_items;
    // Report dispatch indexes the icons of a show; any change of the members invalidates it.
    [[no_unique_address]] BindingChangeNotifier m_bindingNotifier;
};

} // namespace zel::detail
