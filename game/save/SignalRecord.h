#pragma once
// Fills a signal's record slot whether the signal carries the record by value
// or points at the stored one.
namespace game::save_detail {

template <class T> void AssignRecord(T& slot, const T& value) { slot = value; }
template <class T> void AssignRecord(const T*& slot, const T& value) { slot = &value; }
template <class T> void AssignRecord(T*& slot, const T& value) { slot = const_cast<T*>(&value); }

} // namespace game::save_detail
