#include "engine/prefs/PrefsSalvage.h"

#include "engine/prefs/PrefsRow.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

namespace eng::prefssalvage {
namespace {

// The file's bytes and the two numbers of its header that say how to cut it into pages.
struct File {
    std::string bytes;
    size_t pageSize = 4096;
    size_t usable = 4096; // page size less the bytes reserved at the end of each page

    size_t PageCount() const { return bytes.size() / pageSize; }
    // Page `n` (from 1), or null past the end.
    const unsigned char* Page(uint64_t n) const {
        if (n == 0 || n > PageCount()) return nullptr;
        return reinterpret_cast<const unsigned char*>(bytes.data()) + (n - 1) * pageSize;
    }
};

uint32_t Big32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
unsigned Big16(const unsigned char* p) { return (unsigned{p[0]} << 8) | unsigned{p[1]}; }

// SQLite's variable-length integer at `p`, reading no further than `end`; its length in `n`.
std::optional<uint64_t> Varint(const unsigned char* p, const unsigned char* end, size_t& n) {
    uint64_t v = 0;
    for (n = 0; n < 9; ++n) {
        if (p + n >= end) return std::nullopt;
        if (n == 8) return (v << 8) | p[n];
        v = (v << 7) | (p[n] & 0x7f);
        if ((p[n] & 0x80) == 0) {
            ++n;
            return v;
        }
    }
    return std::nullopt;
}

// One column of a record.
struct Field {
    enum Type { Null, Int, Real, Text, Blob } type = Null;
    int64_t i = 0;
    double r = 0;
    std::string text;
};

// The columns of a record, or nullopt when it does not parse within its bytes.
std::optional<std::vector<Field>> Columns(const std::string& record) {
    const auto* p = reinterpret_cast<const unsigned char*>(record.data());
    const auto* end = p + record.size();
    size_t n = 0;
    const auto headerSize = Varint(p, end, n);
    if (!headerSize || *headerSize > record.size() || *headerSize < n) return std::nullopt;
    const unsigned char* type = p + n;
    const unsigned char* typesEnd = p + *headerSize;
    const unsigned char* body = typesEnd;
    std::vector<Field> fields;
    while (type < typesEnd) {
        const auto serial = Varint(type, typesEnd, n);
        if (!serial) return std::nullopt;
        type += n;
        Field f;
        size_t size = 0;
        if (*serial >= 12) {
            size = static_cast<size_t>((*serial - 12) / 2);
            f.type = (*serial % 2) ? Field::Text : Field::Blob;
        } else if (*serial >= 1 && *serial <= 6) {
            constexpr size_t kIntSizes[] = {0, 1, 2, 3, 4, 6, 8};
            size = kIntSizes[*serial];
            f.type = Field::Int;
        } else if (*serial == 7) {
            size = 8;
            f.type = Field::Real;
        } else if (*serial == 8 || *serial == 9) {
            f.type = Field::Int;
            f.i = *serial == 9 ? 1 : 0;
        } else if (*serial != 0) {
            return std::nullopt; // 10 and 11 are reserved
        }
        if (size > static_cast<size_t>(end - body)) return std::nullopt;
        if (f.type == Field::Int && size > 0) {
            uint64_t v = (body[0] & 0x80) ? ~uint64_t{0} : 0; // sign-extended big-endian
            for (size_t k = 0; k < size; ++k) v = (v << 8) | body[k];
            f.i = static_cast<int64_t>(v);
        } else if (f.type == Field::Real) {
            uint64_t v = 0;
            for (size_t k = 0; k < 8; ++k) v = (v << 8) | body[k];
            std::memcpy(&f.r, &v, sizeof v);
        } else if (f.type == Field::Text || f.type == Field::Blob) {
            f.text.assign(reinterpret_cast<const char*>(body), size);
        }
        body += size;
        fields.push_back(std::move(f));
    }
    if (body != end) return std::nullopt; // a record fills its payload exactly
    return fields;
}

// A preferences row as ReadRow reads it from SQLite; nullopt for anything else.
std::optional<std::pair<std::string, PrefValue>> AsPrefsRow(const std::vector<Field>& c) {
    if (c.size() != 5 || c[0].type != Field::Text || c[1].type != Field::Int) return std::nullopt;
    switch (c[1].i) {
    case 0:
        if (c[2].type != Field::Int || c[2].i < std::numeric_limits<int32_t>::min() ||
            c[2].i > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return std::pair{c[0].text, PrefValue(static_cast<int32_t>(c[2].i))};
    case 1:
        // A real column keeps a whole number as an integer on disk.
        if (c[3].type == Field::Null) return std::pair{c[0].text, PrefValue(std::numeric_limits<float>::quiet_NaN())};
        if (c[3].type == Field::Int) return std::pair{c[0].text, PrefValue(static_cast<float>(c[3].i))};
        if (c[3].type == Field::Real) return std::pair{c[0].text, PrefValue(static_cast<float>(c[3].r))};
        return std::nullopt;
    case 2:
        if (c[4].type != Field::Text) return std::nullopt;
        return std::pair{c[0].text, PrefValue(c[4].text)};
    default:
        return std::nullopt;
    }
}

// The whole payload of the cell at `cell` (its payload size already read as `size`, its local bytes
// starting at `local`), following overflow pages; nullopt when it runs off the page or the file.
std::optional<std::string> Payload(const File& f, const unsigned char* page, const unsigned char* local,
                                   uint64_t size) {
    const size_t u = f.usable;
    const uint64_t maxLocal = (u - 12) * 64 / 255 - 23; // index b-tree pages
    const uint64_t minLocal = (u - 12) * 32 / 255 - 23;
    uint64_t here = size;
    if (size > maxLocal) {
        const uint64_t k = minLocal + (size - minLocal) % (u - 4);
        here = k <= maxLocal ? k : minLocal;
    }
    const unsigned char* pageEnd = page + u;
    if (local + here > pageEnd || size > f.bytes.size()) return std::nullopt;
    std::string out(reinterpret_cast<const char*>(local), static_cast<size_t>(here));
    if (here == size) return out;
    if (local + here + 4 > pageEnd) return std::nullopt;
    uint64_t next = Big32(local + here);
    for (size_t hops = 0; out.size() < size; ++hops) {
        const unsigned char* o = f.Page(next);
        if (!o || hops > f.PageCount()) return std::nullopt;
        const size_t take = static_cast<size_t>(std::min<uint64_t>(size - out.size(), u - 4));
        out.append(reinterpret_cast<const char*>(o + 4), take);
        next = Big32(o);
    }
    return out;
}

} // namespace

Salvaged SalvageRows(const std::string& path) {
    File f;
    {
        std::ifstream in(path, std::ios::binary);
        f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (f.bytes.size() >= 100) {
        const auto* h = reinterpret_cast<const unsigned char*>(f.bytes.data());
        size_t size = Big16(h + 16);
        if (size == 1) size = 65536;
        // A damaged header keeps the size every profile of ours is written with.
        if (size >= 512 && size <= 65536 && (size & (size - 1)) == 0) f.pageSize = size;
        f.usable = f.pageSize - std::min<size_t>(h[20], f.pageSize - 480);
    }

    std::vector<std::pair<std::string, PrefValue>> candidates;
    Salvaged out;
    for (uint64_t n = 1; n <= f.PageCount(); ++n) {
        const unsigned char* page = f.Page(n);
        const unsigned char* head = page + (n == 1 ? 100 : 0);
        const unsigned kind = head[0];
        if (kind != 2 && kind != 10) continue; // only index b-trees hold our rows
        const size_t headerSize = kind == 2 ? 12 : 8;
        const unsigned cells = Big16(head + 3);
        const unsigned char* pointers = head + headerSize;
        if (pointers + 2 * size_t{cells} > page + f.usable) continue;
        for (unsigned c = 0; c < cells; ++c) {
            const unsigned offset = Big16(pointers + 2 * c);
            if (offset < headerSize || offset >= f.usable) continue;
            const unsigned char* cell = page + offset + (kind == 2 ? 4 : 0); // an interior cell starts with its child
            size_t n2 = 0;
            const auto size = Varint(cell, page + f.usable, n2);
            if (!size) continue;
            const auto payload = Payload(f, page, cell + n2, *size);
            if (!payload) continue;
            const auto columns = Columns(*payload);
            if (!columns) continue;
            if (auto row = AsPrefsRow(*columns)) {
                candidates.push_back(std::move(*row));
            } else if (columns->size() == 2 && (*columns)[0].type == Field::Text &&
                       (*columns)[1].type == Field::Int) {
                out.checks.emplace((*columns)[0].text, (*columns)[1].i);
            }
        }
    }
    // A key found twice (an old copy of its page, say) keeps the value its check vouches for.
    for (auto& [key, value] : candidates) {
        const auto check = out.checks.find(key);
        const bool vouched = check != out.checks.end() && check->second == prefsrow::RowSum(key, value);
        const auto it = out.rows.find(key);
        if (it == out.rows.end())
            out.rows.emplace(key, std::move(value));
        else if (vouched)
            it->second = std::move(value);
    }
    return out;
}

} // namespace eng::prefssalvage
