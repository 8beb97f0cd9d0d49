// Draws the creative-play kit's pictures into the asset folder at build time:
// the line-art colouring picture (black outlines on white, drawn without
// antialiasing so every region is one exact colour for the flood fill), the
// brush's dirty and clean plates, a sushi roll to bite, and the dress-up doll
// with every numbered clothing picture the composer names.
//
//     kvt_kit_pictures <asset folder>
//
// Every dress-up picture of one family shares the doll's canvas, so the
// sprites of the scene all sit at one place and stack into the figure.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Set once by main before any drawing; save() joins each relative picture name to it.
std::string gOut;
// Counts only the pictures that reached the disk, since save() raises it after a successful write.
int gWritten = 0;

// Channels run from 0 to 1, the range cairo takes.
struct Rgb {
  double r, g, b;
};
// Splits 0xRRGGBB into channels: 0xff6fa8 gives r 255/255 = 1, g 111/255 = 0.44 and b 168/255 =
// 0.66.
Rgb hex(unsigned v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }
// Scales all three channels by f, so the hue stays and a smaller f is darker: 0.7 turns 1.0 into
// 0.7. Black stays black.
Rgb darker(Rgb c, double f = 0.7) { return {c.r * f, c.g * f, c.b * f}; }
// The colour stays the context's source for every later fill and stroke until the next call
// replaces it.
void set(cairo_t* cr, Rgb c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// The colours of choices 1..8.
const Rgb kPalette[9] = {hex(0x000000), hex(0xff6fa8), hex(0x4aa8ff), hex(0xffd23f), hex(0x9b6bff),
                         hex(0x3fcf6f), hex(0xff9a3c), hex(0xe8413c), hex(0x2cc7c0)};

// Writes the surface under gOut, replacing a picture already there. It prints the failing path
// itself, so callers only pass the false upwards.
bool save(cairo_surface_t* s, const std::string& rel) {
  const std::filesystem::path path = std::filesystem::path(gOut) / rel;
  std::error_code ec;
  // The error code is not examined here: a folder that could not be made shows up as a failed
  // write just below.
  std::filesystem::create_directories(path.parent_path(), ec);
  if (cairo_surface_write_to_png(s, path.string().c_str()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "kvt_kit_pictures: cannot write %s\n", path.string().c_str());
    return false;
  }
  ++gWritten;
  return true;
}

// Owns the surface and context around fn, which only draws. A new ARGB32 surface starts fully
// transparent, so whatever fn leaves unpainted stays see-through in the PNG; the stacked clothing
// pictures depend on this.
bool draw(const std::string& rel, int w, int h, const std::function<void(cairo_t*)>& fn) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  fn(cr);
  // The context goes first, so drawing is finished before the surface is written; the surface is
  // then released whether or not the save worked.
  cairo_destroy(cr);
  const bool ok = save(s, rel);
  cairo_surface_destroy(s);
  return ok;
}

// Adds an ellipse to the path without drawing it. The scale is undone before the caller strokes,
// so the line keeps an even width instead of being stretched with the circle. The path itself
// survives cairo_restore, which brings back only the graphics state.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}
// Adds four corner arcs, clockwise from the top right; cairo joins each arc to the next with a
// straight side. r should be at most half the shorter side: the doll's arms, 28 wide with r 14,
// get fully round ends.
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Without a new sub-path, cairo would draw a line from any leftover current point to the first
  // arc.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}
void poly(cairo_t* cr, std::initializer_list<std::pair<double, double>> pts) {
  bool first = true;
  for (auto [x, y] : pts) {
    if (first) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    first = false;
  }
  cairo_close_path(cr);
}
// Fills the current path with c and outlines it a shade darker.
void paint(cairo_t* cr, Rgb c, double line = 3) {
  set(cr, c);
  // The preserving fill keeps the path for the outline. The stroke then consumes it, so the next
  // shape starts from an empty path. Half of the line's width falls outside the shape.
  cairo_fill_preserve(cr);
  set(cr, darker(c, 0.6));
  cairo_set_line_width(cr, line);
  cairo_stroke(cr);
}

// --- the colouring picture: a plate of sushi in black outlines ---------------
bool lineArt() {
  return draw("kit/tuse/xianhua.png", 600, 800, [](cairo_t* cr) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Covers the whole canvas, because the surface starts transparent and the gaps between the
    // outlines must be white.
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // This width and the black source stay in force for every stroke below. Nothing after the
    // background is filled, so where two outlines cross, both stay visible and split the area into
    // separate regions.
    cairo_set_line_width(cr, 6);
    cairo_rectangle(cr, 12, 12, 576, 776);  // frame
    cairo_stroke(cr);
    ellipse(cr, 300, 470, 250, 200);  // plate rim
    cairo_stroke(cr);
    ellipse(cr, 300, 470, 200, 155);  // plate well
    cairo_stroke(cr);
    // Two nigiri: rice and a slab of fish with its stripes.
    for (double x : {215.0, 385.0}) {
      // The rice starts at y 442, exactly where the fish slab (392 to 442) ends, so the two shapes
      // share an edge.
      roundRect(cr, x - 70, 442, 140, 75, 32);  // the rice, under the fish
      cairo_stroke(cr);
      roundRect(cr, x - 80, 392, 160, 50, 22);
      cairo_stroke(cr);
      // Three slanted stripes, 40 pixels apart. For x = 215 the first runs from (163, 396) to
      // (187, 438), which keeps it inside the slab.
      for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, x + i * 40 - 12, 396);
        cairo_line_to(cr, x + i * 40 + 12, 438);
        cairo_stroke(cr);
      }
    }
    // A roll: seaweed, rice, filling.
    cairo_arc(cr, 300, 565, 55, 0, 2 * M_PI);
    // Each ring is stroked before the next arc is added; otherwise cairo would connect the circles
    // with a line.
    cairo_stroke(cr);
    cairo_arc(cr, 300, 565, 40, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_arc(cr, 300, 565, 16, 0, 2 * M_PI);
    cairo_stroke(cr);
    // Chopsticks across the top.
    poly(cr, {{90, 210}, {520, 120}, {526, 142}, {96, 232}});
    cairo_stroke(cr);
    poly(cr, {{80, 250}, {510, 190}, {514, 212}, {84, 272}});
    cairo_stroke(cr);
    // A sun in the corner and a cloud.
    cairo_arc(cr, 100, 100, 45, 0, 2 * M_PI);
    cairo_stroke(cr);
    ellipse(cr, 440, 690, 90, 40);
    cairo_stroke(cr);
    ellipse(cr, 120, 700, 60, 30);
    cairo_stroke(cr);
  });
}

// --- the brush's plates: dirty over clean -----------------------------------
void plate(cairo_t* cr, bool dirty) {
  set(cr, hex(0xf2e6d0));
  // Fills the whole square, so both plate pictures are opaque to their edges.
  cairo_paint(cr);
  ellipse(cr, 200, 200, 185, 185);
  paint(cr, hex(0xffffff), 6);
  ellipse(cr, 200, 200, 130, 130);
  paint(cr, hex(0xdbeeff), 4);
  // Both pictures share everything drawn up to here, so the clean plate lines up exactly with the
  // one under the spots.
  if (!dirty) return;
  // Each row is centre x, centre y and half width. The half height is 0.7 of the width, so the
  // first spot is 110 wide and 77 high.
  const double spots[][3] = {{150, 160, 55}, {260, 150, 40}, {220, 260, 65}, {110, 260, 35}, {300, 250, 30}};
  for (const auto& s : spots) {
    ellipse(cr, s[0], s[1], s[2], s[2] * 0.7);
    set(cr, hex(0x8a5a2b), 0.9);
    cairo_fill(cr);
  }
}
bool brushPlates() {
  // The second plate is not attempted when the first cannot be written.
  return draw("kit/shua/zang.png", 400, 400, [](cairo_t* cr) { plate(cr, true); }) &&
         draw("kit/shua/ganjing.png", 400, 400, [](cairo_t* cr) { plate(cr, false); });
}

// --- food to bite: a slice of roll ----------------------------------------
bool food() {
  return draw("kit/chi/juan.png", 300, 300, [](cairo_t* cr) {
    // The discs go from largest to smallest because each covers the middle of the one before. The
    // dark wrapper stays visible as a ring 140 - 118 = 22 pixels wide, and the corners of the
    // picture stay transparent.
    cairo_arc(cr, 150, 150, 140, 0, 2 * M_PI);
    paint(cr, hex(0x1f3b2a), 4);
    cairo_arc(cr, 150, 150, 118, 0, 2 * M_PI);
    paint(cr, hex(0xfbfbf4), 2);
    cairo_arc(cr, 130, 140, 40, 0, 2 * M_PI);
    paint(cr, hex(0xff8a50), 2);
    cairo_arc(cr, 185, 175, 28, 0, 2 * M_PI);
    paint(cr, hex(0x7bc96f), 2);
  });
}

// --- the dress-up doll ------------------------------------------------------
// Doll canvas, cairo y down: head centre (180, 110), shoulders y 175, waist
// 330, knees 520, feet 690.
constexpr int kW = 360, kH = 720;
const Rgb kSkin = hex(0xffd9bf);

// Parts are painted back to front: the torso covers the foot of the neck, and the underwear (y 310
// to 360) hides the joint where the legs start at 330 and the torso ends at 342. Clothing
// coordinates below are fitted to these shapes, so moving a limb means moving its clothes too.
bool body() {
  return draw("kit/zhuangban/shenti.png", kW, kH, [](cairo_t* cr) {
    roundRect(cr, 165, 150, 30, 40, 8);  // neck
    paint(cr, kSkin, 2);
    roundRect(cr, 90, 178, 28, 160, 14);  // arms
    paint(cr, kSkin, 2);
    roundRect(cr, 242, 178, 28, 160, 14);
    paint(cr, kSkin, 2);
    roundRect(cr, 118, 172, 124, 170, 30);  // torso
    paint(cr, kSkin, 2);
    roundRect(cr, 132, 330, 40, 360, 18);  // legs
    paint(cr, kSkin, 2);
    roundRect(cr, 188, 330, 40, 360, 18);
    paint(cr, kSkin, 2);
    roundRect(cr, 122, 310, 116, 50, 16);  // plain underwear
    paint(cr, hex(0xf4f4f4), 2);
  });
}

// Every offset, size and line width is a fraction of r, so one drawing serves both the small face
// (r 64) and the make-up face (r 118). With eyes off, their place is left bare for the separate
// eye pictures.
void faceDrawing(cairo_t* cr, double cx, double cy, double r, bool eyes) {
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  paint(cr, kSkin, r / 25);
  if (eyes) {
    for (double dx : {-0.38, 0.38}) {
      ellipse(cr, cx + dx * r, cy - 0.05 * r, 0.14 * r, 0.18 * r);
      set(cr, hex(0x3a2a20));
      cairo_fill(cr);
    }
  }
  for (double dx : {-0.55, 0.55}) {  // cheeks
    ellipse(cr, cx + dx * r, cy + 0.3 * r, 0.14 * r, 0.08 * r);
    set(cr, hex(0xff9aa8), 0.8);
    cairo_fill(cr);
  }
  // Cairo's y axis points down, so the angles from 0.15 to 0.85 pi pass through the bottom of the
  // circle and the mouth curves upwards at its ends.
  cairo_arc(cr, cx, cy + 0.3 * r, 0.28 * r, 0.15 * M_PI, 0.85 * M_PI);  // smile
  set(cr, hex(0xc0504d));
  cairo_set_line_width(cr, r / 18);
  cairo_stroke(cr);
}

// One family of numbered pictures: n = 0 is empty ("none"), 1..8 drawn in
// the palette colour of n.
bool family(const std::string& prefix, const std::string& suffix, int w, int h,
            const std::function<void(cairo_t*, Rgb, int)>& fn) {
  // Number 0 still goes through draw() with nothing painted, so a fully transparent PNG exists for
  // it. Each family therefore writes nine files, such as xjw_toufa0.png to xjw_toufa8.png.
  for (int n = 0; n <= 8; ++n) {
    // Capturing by reference works because draw() calls the function before it returns.
    const bool ok = draw(prefix + std::to_string(n) + suffix, w, h, [&](cairo_t* cr) {
      if (n > 0) fn(cr, kPalette[n], n);
    });
    if (!ok) return false;
  }
  return true;
}

// Draws a pair, with kind choosing the style; 0 has no branch and leaves the bare oval. The x
// values are the centres of the doll's legs: 132 + 20 = 152 and 188 + 20 = 208.
void shoe(cairo_t* cr, Rgb c, int kind) {
  for (double x : {152.0, 208.0}) {
    // A boot replaces the oval altogether, hence the continue.
    if (kind == 3) {  // boots
      roundRect(cr, x - 24, 560, 48, 135, 12);
      paint(cr, c);
      continue;
    }
    ellipse(cr, x, 690, 30, 16);
    paint(cr, c);
    if (kind == 1) {  // sneakers: a white stripe
      cairo_rectangle(cr, x - 22, 684, 44, 5);
      set(cr, hex(0xffffff));
      cairo_fill(cr);
    } else if (kind == 2) {  // high heels: the heel
      // The heel reaches y 690 + 24 = 714, just inside the 720 canvas.
      cairo_rectangle(cr, x + 14, 690, 7, 24);
      paint(cr, darker(c), 1);
    } else if (kind == 4) {  // sandals: straps
      set(cr, darker(c));
      cairo_set_line_width(cr, 5);
      // The second move_to starts a new sub-path, so the strap across the foot and the one up the
      // ankle are drawn by one stroke.
      cairo_move_to(cr, x - 20, 676);
      cairo_line_to(cr, x + 20, 676);
      cairo_move_to(cr, x, 676);
      cairo_line_to(cr, x, 662);
      cairo_stroke(cr);
    }
  }
}

// Each step is guarded by ok, so after the first failed picture nothing more is drawn and false
// comes back.
bool doll() {
  const std::string zb = "zvq_1/zhuangban/zvq_";
  bool ok = body();
  ok = ok && draw("kit/zhuangban/face.png", 140, 140, [](cairo_t* cr) { faceDrawing(cr, 70, 70, 64, true); });
  // Hair of the doll.
  ok = ok && family("xjw_6/st/xjw_toufa", ".png", kW, kH, [](cairo_t* cr, Rgb c, int n) {
    // Angles from pi to 2 pi pass over the top of the head, from (108, 100) to (252, 100). The
    // curve then returns to the left as the lower edge of the fringe, leaving the face free.
    cairo_arc(cr, 180, 100, 72, M_PI, 2 * M_PI);  // the crown and fringe
    cairo_line_to(cr, 252, 115);
    cairo_curve_to(cr, 220, 70, 150, 75, 108, 120);
    cairo_close_path(cr);
    paint(cr, c);
    // Choices 2, 4, 6 and 8 get the bun, so neighbouring choices differ in shape as well as
    // colour.
    if (n % 2 == 0) {  // a bun
      cairo_arc(cr, 180, 30, 26, 0, 2 * M_PI);
      paint(cr, c);
    }
  });
  ok = ok && family("xjw_6/st/xjw_toufahou", ".png", kW, kH, [](cairo_t* cr, Rgb c, int n) {
    // The back hair grows with the number: choice 1 is 145 high and ends at y 215, choice 8 is 320
    // high and ends at y 390.
    roundRect(cr, 104, 70, 152, 120 + 25.0 * n, 50);
    paint(cr, darker(c, 0.85));
  });
  ok = ok && family(zb + "toushi", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) {
    // Two mirrored triangles meet at (180, 55), and the disc painted last covers the point where
    // they touch.
    poly(cr, {{150, 40}, {180, 55}, {150, 70}});
    paint(cr, c);
    poly(cr, {{210, 40}, {180, 55}, {210, 70}});
    paint(cr, c);
    cairo_arc(cr, 180, 55, 8, 0, 2 * M_PI);
    paint(cr, darker(c));
  });
  ok = ok && family(zb + "erhuan", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) {
    for (double x : {110.0, 250.0}) {
      cairo_arc(cr, x, 150, 8, 0, 2 * M_PI);
      paint(cr, c, 2);
    }
  });
  ok = ok && family(zb + "xianglian", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) {
    // Nine beads along the lower part of an ellipse, from 0.15 to 0.85 pi. The middle one, i = 4,
    // sits at pi / 2, which is the lowest point, (180, 198).
    for (int i = 0; i <= 8; ++i) {
      const double a = M_PI * (0.15 + 0.7 * i / 8.0);
      cairo_arc(cr, 180 + 36 * std::cos(a), 168 + 30 * std::sin(a), 5, 0, 2 * M_PI);
      paint(cr, c, 1);
    }
  });
  // Tops, dresses, bottoms, coats with their back and front layers.
  ok = ok && family(zb + "shangyi", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) {
    // The hem at y 340 lies below the waistline of the skirt and trousers (325), so the 15-pixel
    // overlap leaves no skin showing between them.
    poly(cr, {{118, 178}, {242, 178}, {272, 250}, {246, 262}, {240, 340}, {120, 340}, {114, 262}, {88, 250}});
    paint(cr, c);
  });
  ok = ok && family(zb + "shangyihou", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) {
    poly(cr, {{150, 168}, {210, 168}, {225, 195}, {135, 195}});  // the collar behind
    paint(cr, darker(c));
  });
  ok = ok && family(zb + "shangyiqian", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) {
    roundRect(cr, 160, 250, 40, 36, 8);  // a pocket
    paint(cr, darker(c, 0.8));
  });
  ok = ok && family(zb + "lianyi", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) {
    poly(cr, {{124, 176}, {236, 176}, {248, 300}, {292, 480}, {68, 480}, {112, 300}});
    paint(cr, c);
  });
  ok = ok && family(zb + "lianyihou", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) {
    // Lower than the dress hem by 15 pixels and wider by 13 on each side (55 to 305 against 68 to
    // 292), so a darker rim shows around the dress when this lies behind it.
    poly(cr, {{110, 320}, {250, 320}, {305, 495}, {55, 495}});  // the flare behind
    paint(cr, darker(c));
  });
  ok = ok && family(zb + "lianyiqian", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) {
    // Spans x 112 to 248, the width of the dress at y 300.
    cairo_rectangle(cr, 112, 295, 136, 16);  // a sash with a bow
    paint(cr, hex(0xffffff), 2);
    poly(cr, {{180, 303}, {156, 288}, {156, 318}});
    paint(cr, darker(c, 0.8), 2);
    poly(cr, {{180, 303}, {204, 288}, {204, 318}});
    paint(cr, darker(c, 0.8), 2);
  });
  ok = ok && family(zb + "xiayi", ".png", kW, kH, [](cairo_t* cr, Rgb c, int n) {
    // Odd choices are skirts and even ones trousers, so the shape follows the number as well as
    // the colour.
    if (n % 2 == 1) {  // a skirt
      poly(cr, {{122, 325}, {238, 325}, {268, 470}, {92, 470}});
    } else {  // trousers
      poly(cr, {{122, 325}, {238, 325}, {234, 640}, {190, 640}, {180, 420}, {170, 640}, {126, 640}});
    }
    paint(cr, c);
  });
  ok = ok && family(zb + "xiayihou", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) {
    poly(cr, {{118, 330}, {242, 330}, {285, 560}, {75, 560}});  // a long underskirt
    paint(cr, darker(c));
  });
  ok = ok && family(zb + "waitao", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) {
    // The panels leave about 40 pixels free down the middle, so the top underneath can be seen.
    poly(cr, {{112, 172}, {158, 172}, {160, 400}, {108, 400}});  // open panels
    paint(cr, c);
    poly(cr, {{202, 172}, {248, 172}, {252, 400}, {200, 400}});
    paint(cr, c);
    roundRect(cr, 84, 176, 34, 150, 14);  // sleeves
    paint(cr, c);
    roundRect(cr, 242, 176, 34, 150, 14);
    paint(cr, c);
  });
  ok = ok && family(zb + "waitaohou", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) {
    // The back hem is at 430 and the front panels end at 400, so 30 pixels of the darker back show
    // below them.
    poly(cr, {{108, 175}, {252, 175}, {262, 430}, {98, 430}});
    paint(cr, darker(c));
  });
  ok = ok && family(zb + "waitaoqian", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) {
    for (double y : {230.0, 280.0, 330.0}) {  // buttons
      cairo_arc(cr, 152, y, 6, 0, 2 * M_PI);
      paint(cr, darker(c, 0.5), 2);
    }
    // The lapels mirror each other about the doll's centre line, x 180: 158 pairs with 202 and 150
    // with 210.
    poly(cr, {{158, 172}, {180, 215}, {150, 200}});  // lapels
    paint(cr, darker(c, 0.8), 2);
    poly(cr, {{202, 172}, {180, 215}, {210, 200}});
    paint(cr, darker(c, 0.8), 2);
  });
  // Shoes and socks.
  ok = ok && family("xjw_6/st/xjw_xiezi", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) { shoe(cr, c, 0); });
  // The shoe style is fixed for the family; the picture number changes only the colour.
  ok = ok && family(zb + "yundongxie", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) { shoe(cr, c, 1); });
  ok = ok && family(zb + "gaogenxie", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) { shoe(cr, c, 2); });
  ok = ok && family(zb + "liangxie", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) { shoe(cr, c, 4); });
  ok = ok && family(zb + "xuezi", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) { shoe(cr, c, 3); });
  ok = ok && family("jzx_5/jzx_zhuangban/jzx_wazi", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) {
    for (double x : {152.0, 208.0}) {
      // One pixel wider than the leg on each side (42 against 40), so the leg's edge does not show
      // beside the sock.
      roundRect(cr, x - 21, 600, 42, 90, 10);
      paint(cr, c, 2);
    }
  });
  // Bags, glasses, bracelet, the hand item.
  ok = ok && family(zb + "beibao", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) {
    set(cr, darker(c));
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, 130, 180);
    cairo_line_to(cr, 250, 350);
    cairo_stroke(cr);
    // Painted after the strap so that it covers the strap's lower end.
    roundRect(cr, 228, 340, 56, 48, 10);
    paint(cr, c);
  });
  ok = ok && family(zb + "beibaohou", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) {
    set(cr, darker(c, 0.5));
    cairo_set_line_width(cr, 6);
    cairo_move_to(cr, 230, 180);
    cairo_line_to(cr, 120, 330);
    cairo_stroke(cr);
  });
  ok = ok && family(zb + "shoudai", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) {
    // The handle is the upper half of a circle whose ends, x 270 and 310, rest on the bag's top
    // edge at y 345.
    cairo_arc(cr, 290, 345, 20, M_PI, 2 * M_PI);
    set(cr, darker(c));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    roundRect(cr, 262, 345, 56, 50, 8);
    paint(cr, c);
  });
  ok = ok && family(zb + "pibao", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) {
    roundRect(cr, 40, 330, 62, 50, 6);
    paint(cr, c);
    cairo_rectangle(cr, 64, 346, 14, 10);
    paint(cr, hex(0xf0c040), 1);
  });
  ok = ok && family(zb + "yanjing", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) {
    for (double x : {155.0, 205.0}) {
      ellipse(cr, x, 112, 22, 15);
      paint(cr, darker(c, 0.45));
    }
    set(cr, c);
    cairo_set_line_width(cr, 4);
    // The bridge fills the gap between the lenses exactly: 155 + 22 = 177 and 205 - 22 = 183.
    cairo_move_to(cr, 177, 110);
    cairo_line_to(cr, 183, 110);
    cairo_stroke(cr);
  });
  ok = ok && family(zb + "shoulian", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) {
    // Centred on the arm drawn at x 90 to 118 and only stroked, so the skin shows through the
    // ring.
    ellipse(cr, 104, 318, 18, 7);
    set(cr, c);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
  });
  ok = ok && family("qxv_5/zhuangban/qxv_caiqiu", ".png", kW, kH, [](cairo_t* cr, Rgb c, int) {
    // Twelve discs at 30-degree steps, 18 pixels from the centre. With a radius of 12 they overlap
    // their neighbours but leave a small hole in the middle.
    for (int i = 0; i < 12; ++i) {  // a pompom
      const double a = i * M_PI / 6;
      cairo_arc(cr, 290 + 18 * std::cos(a), 345 + 18 * std::sin(a), 12, 0, 2 * M_PI);
      paint(cr, c, 1);
    }
  });
  // The make-up face with its eyes and hair, on a 260 x 300 canvas.
  ok = ok && draw("kit/zhuangban/face_big.png", 260, 300, [](cairo_t* cr) { faceDrawing(cr, 130, 160, 118, false); });
  ok = ok && family("zvq_6/huazhuang/zvq_tongkong", ".png", 260, 300, [](cairo_t* cr, Rgb c, int) {
    // These centres match where faceDrawing would put eyes on the big face: 130 ± 0.38 * 118 is
    // about 85 and 175, and 160 - 0.05 * 118 is about 154. Moving or resizing that face means
    // changing them as well.
    for (double x : {85.0, 175.0}) {
      ellipse(cr, x, 154, 24, 28);
      paint(cr, hex(0xffffff), 2);
      cairo_arc(cr, x, 156, 15, 0, 2 * M_PI);
      paint(cr, c, 2);
      cairo_arc(cr, x, 156, 6, 0, 2 * M_PI);
      set(cr, hex(0x202020));
      cairo_fill(cr);
    }
  });
  ok = ok && family("zvq_6/huazhuang/zvq_toufa", "_1.png", 260, 300, [](cairo_t* cr, Rgb c, int) {
    cairo_arc(cr, 130, 150, 128, M_PI, 2 * M_PI);
    cairo_line_to(cr, 258, 170);
    // The fringe's lower edge rises to about y 102 in the middle, clear of the eyes, which begin
    // at y 126.
    cairo_curve_to(cr, 200, 80, 90, 80, 2, 170);
    cairo_close_path(cr);
    paint(cr, c);
  });
  ok = ok && family("zvq_6/huazhuang/zvq_toufahou", "_1.png", 260, 300, [](cairo_t* cr, Rgb c, int) {
    // A solid block almost as large as the canvas, so it has to lie behind the face.
    roundRect(cr, 2, 40, 256, 258, 80);
    paint(cr, darker(c, 0.85));
  });
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kvt_kit_pictures <asset folder>\n");
    return 2;
  }
  gOut = argv[1];
  // Stops at the first group that fails. Pictures already written stay in the folder, and save()
  // has already named the one that failed.
  const bool ok = lineArt() && brushPlates() && food() && doll();
  if (!ok) return 1;
  // A complete run reports 295: 32 families of nine pictures and seven single ones.
  std::printf("kvt_kit_pictures: %d pictures\n", gWritten);
  return 0;
}
