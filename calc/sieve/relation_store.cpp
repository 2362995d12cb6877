#include "calc/sieve/relation_store.h"

#include <algorithm>

namespace teilerwerk {
namespace {

// A relation takes a few hundred bytes at most, so chunks of a mebibyte waste little at their ends.
constexpr std::size_t ChunkBytes = std::size_t{1} << 20;
constexpr int OffsetBits = 32;
constexpr std::uint64_t OffsetMask = (std::uint64_t{1} << OffsetBits) - 1;

// Numbers in seven bits a byte, the lowest first, the top bit set on every byte but the last: the
// factors' indices, stored as the steps between them in increasing order, mostly take one byte.
void PutNumber(std::vector<std::uint8_t>& bytes, std::uint64_t number)
{
    while (number >= 0x80) {
        bytes.push_back(static_cast<std::uint8_t>(number | 0x80));
        number >>= 7;
    }
    bytes.push_back(static_cast<std::uint8_t>(number));
}

std::uint64_t TakeNumber(const std::uint8_t*& bytes)
{
    std::uint64_t number = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = *bytes++;
        number |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        if (byte < 0x80) {
            return number;
        }
    }
}

// Each relation: the count of its large primes and of its root's bytes, then the large primes in
// increasing order, the root's bytes (lowest first), the count of its factors and the steps between
// them in increasing order. Everything that is read while sieving comes first.
struct Header {
    std::uint64_t largePrimeCount;
    std::uint64_t rootBytes;
};

Header TakeHeader(const std::uint8_t*& bytes)
{
    const std::uint64_t largePrimeCount = TakeNumber(bytes);
    return Header{largePrimeCount, TakeNumber(bytes)};
}

}  // namespace

void RelationStore::Add(const Relation& relation)
{
    encoded_.clear();
    std::vector<std::uint64_t> largePrimes = relation.largePrimes;
    std::sort(largePrimes.begin(), largePrimes.end());
    const std::size_t rootBytes = mpz_sgn(relation.root.get_mpz_t()) == 0
        ? 0
        : (mpz_sizeinbase(relation.root.get_mpz_t(), 2) + 7) / 8;
    PutNumber(encoded_, largePrimes.size());
    PutNumber(encoded_, rootBytes);
    for (const std::uint64_t prime : largePrimes) {
        PutNumber(encoded_, prime);
    }
    const std::size_t rootStart = encoded_.size();
    encoded_.resize(rootStart + rootBytes);
    mpz_export(encoded_.data() + rootStart, nullptr, -1, 1, 0, 0, relation.root.get_mpz_t());
    sortedFactors_.assign(relation.factors.begin(), relation.factors.end());
    std::sort(sortedFactors_.begin(), sortedFactors_.end());
    PutNumber(encoded_, sortedFactors_.size());
    std::uint32_t previous = 0;
    for (const std::uint32_t factor : sortedFactors_) {
        PutNumber(encoded_, factor - previous);
        previous = factor;
    }
    Append(encoded_.data(), encoded_.size());
}

void RelationStore::Add(const RelationStore& other, std::size_t index)
{
    Append(other.At(index), other.Length(index));
}

Relation RelationStore::Get(std::size_t index) const
{
    const std::uint8_t* bytes = At(index);
    const Header header = TakeHeader(bytes);
    Relation relation;
    for (std::uint64_t i = 0; i < header.largePrimeCount; ++i) {
        relation.largePrimes.push_back(TakeNumber(bytes));
    }
    mpz_import(relation.root.get_mpz_t(), header.rootBytes, -1, 1, 0, 0, bytes);
    bytes += header.rootBytes;
    const std::uint64_t factorCount = TakeNumber(bytes);
    relation.factors.reserve(factorCount);
    std::uint32_t factor = 0;
    for (std::uint64_t i = 0; i < factorCount; ++i) {
        factor += static_cast<std::uint32_t>(TakeNumber(bytes));
        relation.factors.push_back(factor);
    }
    return relation;
}

std::size_t RelationStore::LargePrimeCount(std::size_t index) const
{
    const std::uint8_t* bytes = At(index);
    return TakeHeader(bytes).largePrimeCount;
}

std::uint64_t RelationStore::LargePrime(std::size_t index, std::size_t which) const
{
    const std::uint8_t* bytes = At(index);
    const Header header = TakeHeader(bytes);
    std::uint64_t prime = 1;
    for (std::size_t i = 0; i <= which; ++i) {
        if (i == header.largePrimeCount) {
            return 1;
        }
        prime = TakeNumber(bytes);
    }
    return prime;
}

std::uint64_t RelationStore::RootFingerprint(std::size_t index) const
{
    const std::uint8_t* bytes = At(index);
    const Header header = TakeHeader(bytes);
    for (std::uint64_t i = 0; i < header.largePrimeCount; ++i) {
        TakeNumber(bytes);
    }
    std::uint64_t low = 0;
    for (std::uint64_t i = 0; i < std::min<std::uint64_t>(header.rootBytes, 8); ++i) {
        low |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    }
    // A bijection, so that roots with different low bytes keep different fingerprints.
    const std::uint64_t mixed
        = (low ^ (std::min<std::uint64_t>(header.rootBytes, 31) << 59)) * 0x9e3779b97f4a7c15ULL;
    return mixed != 0 ? mixed : 1;
}

const std::uint8_t* RelationStore::At(std::size_t index) const
{
    const std::uint64_t start = starts_[index];
    return chunks_[start >> OffsetBits].data() + (start & OffsetMask);
}

std::size_t RelationStore::Length(std::size_t index) const
{
    const std::uint64_t start = starts_[index];
    const bool lastInChunk
        = index + 1 == starts_.size() || starts_[index + 1] >> OffsetBits != start >> OffsetBits;
    const std::size_t end
        = lastInChunk ? chunks_[start >> OffsetBits].size() : starts_[index + 1] & OffsetMask;
    return end - (start & OffsetMask);
}

void RelationStore::Append(const std::uint8_t* bytes, std::size_t length)
{
    if (chunks_.empty() || chunks_.back().size() + length > chunks_.back().capacity()) {
        chunks_.emplace_back().reserve(std::max(ChunkBytes, length));
    }
    std::vector<std::uint8_t>& chunk = chunks_.back();
    starts_.push_back(static_cast<std::uint64_t>(chunks_.size() - 1) << OffsetBits | chunk.size());
    chunk.insert(chunk.end(), bytes, bytes + length);
}

}  // namespace teilerwerk
