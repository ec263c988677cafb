#!/usr/bin/env python3
"""tools/import-game-font against small .pk3 files made here: a 256 x 256 font image whose every
pixel is distinct, stored the ways a TGA can be, and broken paks and images; hostile ones too: links
at its output names, a FIFO among the paks, entries that inflate to 4 GiB.

Needs only Python 3 and a temporary folder. Run from the repository root: <script> <build-dir>.
"""

import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile
import zlib

TOOL = os.path.join(os.getcwd(), "tools", "import-game-font")
MEMBER = "gfx/2d/bigchars.tga"


def font(variant=0):
    """Rows, top first, of (r, g, b, a). Cell 32 is clear and cell 11 solid white, so run-length
    packets get long runs; elsewhere the pixel names its cell and place."""
    rows = []
    for y in range(256):
        row = []
        for x in range(256):
            c, gx, gy = (y // 16) * 16 + x // 16, x % 16, y % 16
            if c == 32:
                row.append((0, 0, 0, 0))
            elif c == 11:
                row.append((255, 255, 255, 255))
            else:
                alpha = 0 if (gx + gy) % 5 == 0 else 100 + gx * 8 + gy
                row.append((c, gx * 16 + gy, variant, alpha))
        rows.append(row)
    return rows


def rle(pixels):
    """TGA run-length packets: runs of equal pixels, raw packets for the rest (at most 128 each)."""
    out, i = bytearray(), 0
    while i < len(pixels):
        j = i
        while j + 1 < len(pixels) and pixels[j + 1] == pixels[i] and j - i < 127:
            j += 1
        if j > i:
            out += bytes([0x80 | (j - i)]) + pixels[i]
            i = j + 1
            continue
        j = i
        while j + 1 < len(pixels) and pixels[j + 1] != pixels[j] and j - i < 127:
            j += 1
        out += bytes([j - i]) + b"".join(pixels[i : j + 1])
        i = j + 1
    return bytes(out)


def tga(rows, bits=32, top_down=False, compressed=False, grey=False, kind=None):
    height, width = len(rows), len(rows[0])
    stored = rows if top_down else rows[::-1]
    pixels = []
    for row in stored:
        for r, g, b, a in row:
            pixels.append(bytes([r]) if grey else bytes([b, g, r, a][: bits // 8]))
    if kind is None:
        kind = (3 if grey else 2) + (8 if compressed else 0)
    descriptor = (0x20 if top_down else 0) | (8 if bits == 32 else 0)
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, kind, 0, 0, 0, 0, 0, width, height, bits, descriptor)
    return header + (rle(pixels) if compressed else b"".join(pixels))


def zero_bomb(mebibytes):
    """Raw deflate data of that many MiB of zeros, in about 1 KB a MiB: after a full flush the
    history is empty, so one MiB compresses to the same bytes every time."""
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    zeros = bytes(1 << 20)
    first = c.compress(zeros) + c.flush(zlib.Z_FULL_FLUSH)
    repeat = c.compress(zeros) + c.flush(zlib.Z_FULL_FLUSH)
    return first + repeat * (mebibytes - 1) + c.flush(zlib.Z_FINISH)


def raw_pk3(path, declared, deflated):
    """A pak of one deflated font entry that declares `declared` bytes (zip64 from 4 GiB on),
    written by hand, since zipfile would compress gigabytes to make it."""
    name = MEMBER.encode()
    big = declared >= 0xFFFFFFFF
    extra = struct.pack("<HHQQ", 1, 16, declared, len(deflated)) if big else b""
    sizes = (0xFFFFFFFF, 0xFFFFFFFF) if big else (len(deflated), declared)
    version = 45 if big else 20
    local = struct.pack("<IHHHHHIIIHH", 0x04034B50, version, 0, 8, 0, 0x21, 0, *sizes,
                        len(name), len(extra)) + name + extra
    central = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, version, version, 0, 8, 0, 0x21, 0,
                          *sizes, len(name), len(extra), 0, 0, 0, 0, 0) + name + extra
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 1, 1, len(central), len(local) + len(deflated), 0)
    with open(path, "wb") as f:
        f.write(local + deflated + central + end)
    return path


def pk3(path, members):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in members.items():
            z.writestr(name, data)
    return path


def read_png(path):
    """Rows of (r, g, b, a) from an 8-bit RGBA PNG, any filter types."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    at, idat, header = 8, b"", None
    while at < len(data):
        n, kind = struct.unpack_from(">I4s", data, at)
        body = data[at + 8 : at + 8 + n]
        assert zlib.crc32(kind + body) == struct.unpack_from(">I", data, at + 8 + n)[0]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + n
    width, height, depth, colour, _, _, interlace = header
    assert (depth, colour, interlace) == (8, 6, 0), header
    raw, stride, rows, prev = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * 4 : x * 4 + 4]) for x in range(width)])
        prev = line
    return rows


def expected_cell(rows, code, opaque=False):
    x0, y0 = (code % 16) * 16, (code // 16) * 16
    out = []
    for row in rows[y0 : y0 + 16]:
        cells = []
        for r, g, b, a in row[x0 : x0 + 16]:
            if opaque:
                a = 255
            cells.append((r, g, b, a) if a else (0, 0, 0, 0))
        out.append(cells)
    return out


class ImportGameFont(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="marlix-font-")
        self.dir = self.tmp.name
        self.out = os.path.join(self.dir, "out", "chars")

    def tearDown(self):
        self.tmp.cleanup()

    def run_tool(self, *args, home=None, output=True, cwd=None):
        env = dict(os.environ, HOME=home or os.path.join(self.dir, "nohome"))
        out = ["-o", self.out] if output else []
        return subprocess.run([sys.executable, TOOL, *out, *args], env=env, cwd=cwd,
                              capture_output=True, text=True, timeout=120)

    def expect_glyphs(self, rows, opaque=False):
        names = sorted(os.listdir(self.out), key=lambda n: int(n.split(".")[0]))
        self.assertEqual(names, [f"{c}.png" for c in range(128)])
        for code in range(128):
            got = read_png(os.path.join(self.out, f"{code}.png"))
            self.assertEqual(got, expected_cell(rows, code, opaque), f"glyph {code}")

    def test_every_way_of_storing_the_image_gives_the_same_cells(self):
        rows = font()
        cases = {
            "32-bit bottom-up": (tga(rows), False),
            "32-bit top-down": (tga(rows, top_down=True), False),
            "32-bit run-length": (tga(rows, compressed=True), False),
            "24-bit, no alpha": (tga(rows, bits=24), True),
            "24-bit run-length top-down": (tga(rows, bits=24, compressed=True, top_down=True), True),
        }
        for label, (image, opaque) in cases.items():
            with self.subTest(label):
                path = pk3(os.path.join(self.dir, "font.pk3"), {MEMBER: image})
                result = self.run_tool(path)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.expect_glyphs(rows, opaque)

    def test_grey_image_is_opaque_grey(self):
        rows = [[(r, r, r, 255) for (r, _, _, _) in row] for row in font()]
        path = pk3(os.path.join(self.dir, "grey.pk3"), {MEMBER: tga(rows, bits=8, grey=True)})
        result = self.run_tool(path)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.expect_glyphs(rows)

    def test_without_a_pak_named_it_takes_the_one_the_game_uses(self):
        home = os.path.join(self.dir, "home")
        base = os.path.join(home, ".openarena", "baseoa")
        os.makedirs(base)
        pk3(os.path.join(base, "pak0.pk3"), {MEMBER: tga(font(1))})
        # Sorts last among the paks that hold the font; the member's case does not matter.
        pk3(os.path.join(base, "pak6-patch088.pk3"), {"GFX/2D/BigChars.TGA": tga(font(6))})
        pk3(os.path.join(base, "pak7-maps.pk3"), {"maps/x.bsp": b"map"})
        with open(os.path.join(base, "pak8-broken.pk3"), "wb") as f:
            f.write(b"not a zip")
        with open(os.path.join(base, "zz-notes.txt"), "w") as f:
            f.write("no pak")
        result = self.run_tool(home=home)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("pak6-patch088.pk3", result.stdout)
        self.expect_glyphs(font(6))

    def test_a_later_folder_wins_over_names_that_sort_later(self):
        system, user = os.path.join(self.dir, "system"), os.path.join(self.dir, "user")
        os.makedirs(system)
        os.makedirs(user)
        pk3(os.path.join(system, "pak9.pk3"), {MEMBER: tga(font(9))})
        pk3(os.path.join(user, "pak0.pk3"), {MEMBER: tga(font(2))})
        result = self.run_tool("--paks", system, "--paks", user)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.expect_glyphs(font(2))

    def test_replaces_an_existing_set_and_leaves_no_temporary_files(self):
        os.makedirs(self.out)
        with open(os.path.join(self.out, "65.png"), "wb") as f:
            f.write(b"old")
        path = pk3(os.path.join(self.dir, "font.pk3"), {MEMBER: tga(font())})
        self.assertEqual(self.run_tool(path).returncode, 0)
        self.expect_glyphs(font())  # also checks that nothing else is in the folder

    def test_without_an_output_folder_it_writes_the_per_user_glyphs(self):
        home = os.path.join(self.dir, "home")
        checkout = os.path.join(self.dir, "checkout")
        os.makedirs(os.path.join(checkout, "chars"))
        with open(os.path.join(checkout, "chars", "65.png"), "wb") as f:
            f.write(b"committed")
        path = pk3(os.path.join(self.dir, "font.pk3"), {MEMBER: tga(font())})
        result = self.run_tool(path, home=home, output=False, cwd=checkout)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.out = os.path.join(home, ".marlix", "chars")
        self.assertIn(self.out, result.stdout)
        self.assertIn("The installed marlix command and its menu entry use them", result.stdout)
        self.expect_glyphs(font())
        self.assertEqual(os.listdir(os.path.join(checkout, "chars")), ["65.png"])
        with open(os.path.join(checkout, "chars", "65.png"), "rb") as f:
            self.assertEqual(f.read(), b"committed")

    def test_it_says_which_start_uses_the_glyphs_it_wrote(self):
        path = pk3(os.path.join(self.dir, "font.pk3"), {MEMBER: tga(font())})
        cases = [
            (os.path.join(self.dir, "out", "chars"),
             "A Marlix started from %s uses them" % os.path.join(self.dir, "out")),
            (os.path.join(self.dir, "glyphs"), "rename this folder chars"),
        ]
        for self.out, said in cases:
            result = self.run_tool(path)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertIn("to " + self.out + "\n", result.stdout)
            self.assertIn(said, result.stdout)

    def test_links_at_the_output_names_are_replaced_not_written_through(self):
        os.makedirs(self.out)
        victims = {}
        for name in ("65.png.new", "66.png"):
            victims[name] = os.path.join(self.dir, "victim-" + name)
            with open(victims[name], "wb") as f:
                f.write(b"the user's own file")
            os.symlink(victims[name], os.path.join(self.out, name))
        path = pk3(os.path.join(self.dir, "font.pk3"), {MEMBER: tga(font())})
        result = self.run_tool(path)
        self.assertEqual(result.returncode, 0, result.stderr)
        for victim in victims.values():
            with open(victim, "rb") as f:
                self.assertEqual(f.read(), b"the user's own file")
        for name in ("65.png", "66.png"):
            self.assertFalse(os.path.islink(os.path.join(self.out, name)), name)
        self.expect_glyphs(font())  # no 65.png.new left either

    def test_a_fifo_among_the_paks_is_never_read(self):
        paks = os.path.join(self.dir, "paks")
        os.makedirs(paks)
        pk3(os.path.join(paks, "pak0.pk3"), {MEMBER: tga(font(3))})
        os.mkfifo(os.path.join(paks, "pak9.pk3"))  # sorts last: it would be the one taken
        result = self.run_tool("--paks", paks)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("pak0.pk3", result.stdout)
        self.expect_glyphs(font(3))
        named = self.run_tool(os.path.join(paks, "pak9.pk3"))
        self.assertEqual(named.returncode, 1)
        self.assertIn("pak9.pk3: not a regular file", named.stderr)

    def test_an_entry_of_4_gib_is_not_read_past_the_fonts_size(self):
        bomb = zero_bomb(4096)
        cases = [
            ("declaring its 4 GiB", 4 << 30, "bigchars.tga is too large to be the font"),
            ("declaring the size of a font", 262188, "cannot read gfx/2d/bigchars.tga (Bad CRC-32"),
            ("declaring 0 (a wrapped size)", 0, "truncated (no TGA header)"),
        ]
        for label, declared, message in cases:
            with self.subTest(label):
                path = raw_pk3(os.path.join(self.dir, "big.pk3"), declared, bomb)
                proc = subprocess.Popen([sys.executable, TOOL, "-o", self.out, path],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                with proc.stderr:
                    err = proc.stderr.read().decode()
                # wait4 gives the child's own peak memory; the Popen is told it has ended.
                _, status, usage = os.wait4(proc.pid, 0)
                proc.returncode = os.waitstatus_to_exitcode(status)
                self.assertEqual(proc.returncode, 1, err)
                self.assertIn(message, err)
                self.assertLess(usage.ru_maxrss, 100 * 1024, "peak memory in KiB")
                self.assertFalse(os.path.exists(self.out))

    def test_failures_say_what_is_wrong_and_write_nothing(self):
        rows = font()
        small = [row[:128] for row in rows[:128]]
        whole = tga(rows)
        packed = tga(rows, compressed=True)
        colour_mapped = bytearray(whole)
        colour_mapped[2] = 1
        notzip = os.path.join(self.dir, "notzip.pk3")
        with open(notzip, "wb") as f:
            f.write(b"PK but not really")
        cases = [
            ("not a zip", [notzip], "notzip.pk3: not a .pk3 (zip) file"),
            ("missing pak", [os.path.join(self.dir, "none.pk3")], "none.pk3: no such file"),
            ("pak without the font", [pk3(os.path.join(self.dir, "maps.pk3"), {"a.txt": b"x"})],
             "maps.pk3: holds no gfx/2d/bigchars.tga"),
            ("header cut", [pk3(os.path.join(self.dir, "h.pk3"), {MEMBER: whole[:10]})],
             "h.pk3: gfx/2d/bigchars.tga: truncated (no TGA header)"),
            ("pixels cut", [pk3(os.path.join(self.dir, "p.pk3"), {MEMBER: whole[:-1]})],
             "truncated image data"),
            ("packets cut", [pk3(os.path.join(self.dir, "r.pk3"), {MEMBER: packed[:-3]})],
             "truncated image data"),
            ("colour-mapped", [pk3(os.path.join(self.dir, "m.pk3"), {MEMBER: bytes(colour_mapped)})],
             "unsupported TGA image type 1"),
            ("16-bit pixels", [pk3(os.path.join(self.dir, "d.pk3"), {MEMBER: tga(rows, bits=16)})],
             "unsupported TGA pixel depth 16 bits"),
            ("wrong size", [pk3(os.path.join(self.dir, "s.pk3"), {MEMBER: tga(small)})],
             "128 x 128 pixels, expected 256 x 256"),
            ("nothing found", ["--paks", os.path.join(self.dir, "empty")],
             "no .pk3 file holding gfx/2d/bigchars.tga in "),
        ]
        for label, args, message in cases:
            with self.subTest(label):
                result = self.run_tool(*args)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertTrue(result.stderr.startswith("import-game-font: "), result.stderr)
                self.assertIn(message, result.stderr)
                self.assertEqual(result.stderr.count("\n"), 1, result.stderr)
                self.assertFalse(os.path.exists(self.out))


if __name__ == "__main__":
    if not os.path.isfile(TOOL):
        print(f"run from the repository root: {TOOL} not found")
        sys.exit(1)
    program = unittest.main(argv=[sys.argv[0], "-v"], exit=False)
    sys.exit(0 if program.result.wasSuccessful() else 1)
