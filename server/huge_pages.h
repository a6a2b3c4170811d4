#pragma once
// Big tables that are read at random (player keys, day results) are asked to live
// on 2 MB pages: with millions of players every lookup would otherwise also miss in
// the address translation cache, and the cost per request would grow with the board.
#include <sys/mman.h>

#include <cstdint>
#include <vector>

namespace gw::server {

// Reserves room for nCount elements and advises the kernel to back it with huge
// pages; call before filling, as pages touched before the advice stay small.
template <class T>
void ReserveHuge(std::vector<T>& v, std::size_t nCount) {
  v.reserve(nCount);
  constexpr std::uintptr_t PAGE = 4096;
  constexpr std::size_t WORTH = std::size_t{4} << 20;  // below this, small pages serve as well
  const std::size_t bytes = v.capacity() * sizeof(T);
  if (bytes < WORTH) return;
  auto begin = (reinterpret_cast<std::uintptr_t>(v.data()) + PAGE - 1) & ~(PAGE - 1);
  auto end = (reinterpret_cast<std::uintptr_t>(v.data()) + bytes) & ~(PAGE - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // advice only
}

}  // namespace gw::server
