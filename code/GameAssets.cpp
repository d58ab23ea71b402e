// Written by scripts/make-asset-handles from res/manifest.txt; edit the manifest, not this file.
#include "GameAssets.h"

#include "data/AssetCatalog.h"
#include "data/AssetType.h"

// Defines one global asset pointer per resource and a table that ties each pointer to its path and
// type. The pointers start null. GameAssetsBind then walks the table, asks the asset catalog for
// the asset at each path, and stores the result through the row's pointer-to-handle. A static
// initialiser at the bottom calls it once, and later use is a plain read of a global with no
// lookup. The handles are shared mutable state, so a read made before the bind sees null.
XAsset* gTex_arrow = nullptr;
// Handle names follow the path. The leading "res/" and the extension go, the type becomes a
// prefix, and other punctuation turns into underscores. So "res/arrow2.texture" gives gTex_ plus
// arrow2, while "res/dialog/editbox.texture" gives gTex_dialog_editbox. Only the string in the
// table reaches the catalog, so the C++ name has no effect on what is loaded.
XAsset* gTex_arrow2 = nullptr;
// Handles and rows both run in byte order of the full path, extension included. That puts
// "arrow.texture" before "arrow2.texture" before "arrow_fire.texture", because '.' sorts below
// digits and digits sort below '_'. The bind loop doesn't depend on the order, but it tells you
// where to look for a name.
XAsset* gTex_arrow_fire = nullptr;
// The prefix is the only sign of an asset's kind at the point of use: gTex texture, gPrt particle,
// gFla flanim, gMat material, gShd shader, gFnt font, gSnd sound. Every handle has the same C++
// type, XAsset*, so the compiler accepts a particle handle where a texture is wanted.
XAsset* gPrt_arrow_into_shield = nullptr;
// A second handle, gTex_ui_arrow_up, points at "res/ui/arrow_up.texture". This one is the file at
// the top of res. Both compile in the same places, so check the folder part of the name before
// swapping one for the other.
XAsset* gTex_arrow_up = nullptr;
XAsset* gTex_available_in_store = nullptr;
// The castle and cave sets don't match. Castle has boss and new, while cave has boss, new and
// scroll. Code that picks a background by area and variant needs its own answer for a scrolling
// castle, since no such handle is defined here.
XAsset* gTex_backgrounds_castle_background_boss = nullptr;
XAsset* gTex_backgrounds_castle_background_new = nullptr;
XAsset* gTex_backgrounds_cave_background_boss = nullptr;
XAsset* gTex_backgrounds_cave_background_new = nullptr;
XAsset* gTex_backgrounds_cave_background_scroll = nullptr;
// The overlay that follows has its own path and its own row. Binding or using one of the pair does
// nothing for the other, so code that draws both must name both handles.
XAsset* gTex_backgrounds_entrance_field_orctent = nullptr;
XAsset* gTex_backgrounds_entrance_field_orctent_overlay = nullptr;
// Four env_fields variants exist: orctent, orctent_scrolling, scrolling and scrolling_junction.
// There is no handle for a bare env_fields, so the variant must be chosen by name. The junction
// version exists only for the scrolling variant without orctent.
XAsset* gTex_backgrounds_env_fields_orctent = nullptr;
XAsset* gTex_backgrounds_env_fields_orctent_scrolling = nullptr;
XAsset* gTex_backgrounds_env_fields_scrolling = nullptr;
XAsset* gTex_backgrounds_env_fields_scrolling_junction = nullptr;
// These come from the subfolder "backgrounds/fields/". Once the slashes become underscores, the
// folder depth can't be read from the name: gTex_backgrounds_fields_sky and
// gTex_backgrounds_env_fields_scrolling look alike but sit at different levels. Use the path in
// the table when looking for the file.
XAsset* gTex_backgrounds_fields_back_hills = nullptr;
XAsset* gTex_backgrounds_fields_behind_clouds = nullptr;
// Numbered assets are separate globals, not an array, so a bush can't be picked with an index.
// Code that wants a random one of the four needs a switch or its own small table of handles. Such
// a table must be filled after the bind if it copies the pointers, or it will hold nulls. Storing
// XAsset** addresses avoids that.
XAsset* gTex_backgrounds_fields_front_bush_1 = nullptr;
XAsset* gTex_backgrounds_fields_front_bush_2 = nullptr;
XAsset* gTex_backgrounds_fields_front_bush_3 = nullptr;
XAsset* gTex_backgrounds_fields_front_bush_4 = nullptr;
XAsset* gTex_backgrounds_fields_front_clouds = nullptr;
// There are three road textures: this one, gTex_backgrounds_woods_road and gTex_world_road. Each
// is bound from a different folder.
XAsset* gTex_backgrounds_fields_road = nullptr;
XAsset* gTex_backgrounds_fields_shrub_underlay = nullptr;
XAsset* gTex_backgrounds_fields_sky = nullptr;
// The skewed version is a separate file with its own row, not a transform of this handle.
// Replacing one image in the resources leaves the other as it was.
XAsset* gTex_backgrounds_wheat_field_bggrass = nullptr;
XAsset* gTex_backgrounds_wheat_field_bggrass_skew = nullptr;
XAsset* gTex_backgrounds_wheat_field_fbgfence = nullptr;
// Two numbered runs here have very similar names: fbggrass1 to fbggrass3, then grassfg1 to
// grassfg5. A loop bound or switch written for one doesn't fit the other.
// gTex_backgrounds_wheat_field_grassfg4 exists, but there is no fbggrass4.
XAsset* gTex_backgrounds_wheat_field_fbggrass1 = nullptr;
XAsset* gTex_backgrounds_wheat_field_fbggrass2 = nullptr;
XAsset* gTex_backgrounds_wheat_field_fbggrass3 = nullptr;
XAsset* gTex_backgrounds_wheat_field_grassfg1 = nullptr;
XAsset* gTex_backgrounds_wheat_field_grassfg2 = nullptr;
XAsset* gTex_backgrounds_wheat_field_grassfg3 = nullptr;
XAsset* gTex_backgrounds_wheat_field_grassfg4 = nullptr;
XAsset* gTex_backgrounds_wheat_field_grassfg5 = nullptr;
XAsset* gTex_backgrounds_wheat_field_matte = nullptr;
// The doubled wheat_field is the folder followed by a file of the same name:
// "backgrounds/wheat_field/wheat_field.flanim". The textures from the same folder are bound by
// their own rows, so this handle gives no access to them through this table.
XAsset* gFla_backgrounds_wheat_field_wheat_field = nullptr;
// The path is "00-b1" with a hyphen, while the t pair below is "00_t1" with an underscore. Both
// characters come out as '_' in the handle, so a path can't be rebuilt from a handle name. Copy
// the string from the table if you need the path.
XAsset* gTex_backgrounds_woods_00_b1 = nullptr;
XAsset* gTex_backgrounds_woods_00_b2 = nullptr;
XAsset* gTex_backgrounds_woods_00_b3 = nullptr;
XAsset* gTex_backgrounds_woods_00_b4 = nullptr;
// Only t1 and t2 exist, against b1 to b4 above. The two runs are different lengths, so pairing
// them by number works for 1 and 2 only.
XAsset* gTex_backgrounds_woods_00_t1 = nullptr;
XAsset* gTex_backgrounds_woods_00_t2 = nullptr;
XAsset* gTex_backgrounds_woods_branch_1 = nullptr;
XAsset* gTex_backgrounds_woods_branch_2 = nullptr;
// The last number varies here, 01 to 05, while grass01 stays fixed. In the plant handles below it
// is the other way round: plant01_01 and plant02_01 change the first number and keep the second at
// 01.
XAsset* gTex_backgrounds_woods_grass01_01 = nullptr;
XAsset* gTex_backgrounds_woods_grass01_02 = nullptr;
XAsset* gTex_backgrounds_woods_grass01_03 = nullptr;
XAsset* gTex_backgrounds_woods_grass01_04 = nullptr;
XAsset* gTex_backgrounds_woods_grass01_05 = nullptr;
// The leaf handles form three runs of different length: b1 to b3, f1 to f5, and m1 to m2. That
// makes ten in all, and only the numbers 1 and 2 are present in every run.
XAsset* gTex_backgrounds_woods_leaf_b1 = nullptr;
XAsset* gTex_backgrounds_woods_leaf_b2 = nullptr;
XAsset* gTex_backgrounds_woods_leaf_b3 = nullptr;
XAsset* gTex_backgrounds_woods_leaf_f1 = nullptr;
XAsset* gTex_backgrounds_woods_leaf_f2 = nullptr;
XAsset* gTex_backgrounds_woods_leaf_f3 = nullptr;
XAsset* gTex_backgrounds_woods_leaf_f4 = nullptr;
XAsset* gTex_backgrounds_woods_leaf_f5 = nullptr;
XAsset* gTex_backgrounds_woods_leaf_m1 = nullptr;
XAsset* gTex_backgrounds_woods_leaf_m2 = nullptr;
XAsset* gTex_backgrounds_woods_log_01 = nullptr;
XAsset* gTex_backgrounds_woods_plant01_01 = nullptr;
XAsset* gTex_backgrounds_woods_plant02_01 = nullptr;
XAsset* gTex_backgrounds_woods_road = nullptr;
// Flanim handle for the woods folder, bound like any other row but with ASSET_TYPE_FLANIM. In
// sorted order it lands after the textures only because "woods" follows "road". In
// "knight/dagger_knight" the flanim comes first.
XAsset* gFla_backgrounds_woods_woods = nullptr;
XAsset* gTex_barrel = nullptr;
// Eleven bossimage textures, all at the top of res rather than in a folder, so the shared part of
// the name comes from the file names. Two more boss pictures live elsewhere, as
// gTex_world_boss_swalligator and gTex_world_boss_wizard. A search for "bossimage" won't find
// them.
XAsset* gTex_bossimage_axe_orc = nullptr;
// The batmaster has no plain picture. The three handles are with_bat, with_firebat and
// with_icebat, so a caller must decide which one applies before choosing a handle.
XAsset* gTex_bossimage_batmaster_with_bat = nullptr;
XAsset* gTex_bossimage_batmaster_with_firebat = nullptr;
XAsset* gTex_bossimage_batmaster_with_icebat = nullptr;
XAsset* gTex_bossimage_bunny = nullptr;
XAsset* gTex_bossimage_ogre = nullptr;
XAsset* gTex_bossimage_orc_spear = nullptr;
XAsset* gTex_bossimage_orc_witch = nullptr;
XAsset* gTex_bossimage_skeleton_shield = nullptr;
XAsset* gTex_bossimage_skelking = nullptr;
XAsset* gTex_bossimage_wizard = nullptr;
XAsset* gTex_candy = nullptr;
XAsset* gTex_cauldron = nullptr;
// This back and fill pair has namesakes under ui: gTex_ui_charge_bar_back and
// gTex_ui_charge_bar_fill, which also have _small versions. Take both halves from the same folder,
// since nothing here says that the two sets share a size.
XAsset* gTex_charge_bar_back = nullptr;
XAsset* gTex_charge_bar_fill = nullptr;
// The four chest names, plain, gold, gold_open and open, occur again under "encounter/chest/" as
// gTex_encounter_chest_chest and so on. They are different files with different rows. Changing the
// art for one set leaves the other untouched.
XAsset* gTex_chest = nullptr;
XAsset* gTex_chest_gold = nullptr;
XAsset* gTex_chest_gold_open = nullptr;
XAsset* gTex_chest_open = nullptr;
XAsset* gTex_cloud_platform = nullptr;
XAsset* gTex_clutter_flower = nullptr;
XAsset* gTex_clutter_mushroom = nullptr;
XAsset* gTex_clutter_shadow = nullptr;
// A sound shares this file name, "sound_new/coin_bank.sound", and its handle is
// gSnd_sound_new_coin_bank. The texture and sound handles have the same pointer type, so a mix-up
// compiles.
XAsset* gTex_coin_bank = nullptr;
XAsset* gTex_coin_gold = nullptr;
XAsset* gTex_credits = nullptr;
XAsset* gTex_dart = nullptr;
XAsset* gTex_dialog_editbox = nullptr;
// Gold buttons have four states, plain, dark, down and over, but grey buttons have only plain,
// dark and over. A button class that maps "pressed" to a _down handle works for gold and needs
// another choice for grey.
XAsset* gTex_dialog_gold_button = nullptr;
XAsset* gTex_dialog_gold_button_dark = nullptr;
XAsset* gTex_dialog_gold_button_down = nullptr;
XAsset* gTex_dialog_gold_button_over = nullptr;
XAsset* gTex_dialog_grey_button = nullptr;
XAsset* gTex_dialog_grey_button_dark = nullptr;
XAsset* gTex_dialog_grey_button_over = nullptr;
// Red has just this dialog background. There are no red button handles to go with it, so a red
// dialog takes its buttons from the gold or grey set or from the ui folder.
XAsset* gTex_dialog_red_dialog_back = nullptr;
XAsset* gTex_diamond = nullptr;
XAsset* gTex_doodad_choose_one_sign = nullptr;
XAsset* gTex_doodad_pedestal = nullptr;
XAsset* gTex_doodad_torch = nullptr;
XAsset* gTex_dragon_egg = nullptr;
// Eleven numbered textures, 01 to 11. The zero padding matters to the order: without it, "10" and
// "11" would sort ahead of "2". With it, table order and number order agree.
XAsset* gTex_effects_flash_explosion01_01 = nullptr;
XAsset* gTex_effects_flash_explosion01_02 = nullptr;
XAsset* gTex_effects_flash_explosion01_03 = nullptr;
XAsset* gTex_effects_flash_explosion01_04 = nullptr;
XAsset* gTex_effects_flash_explosion01_05 = nullptr;
XAsset* gTex_effects_flash_explosion01_06 = nullptr;
XAsset* gTex_effects_flash_explosion01_07 = nullptr;
XAsset* gTex_effects_flash_explosion01_08 = nullptr;
XAsset* gTex_effects_flash_explosion01_09 = nullptr;
XAsset* gTex_effects_flash_explosion01_10 = nullptr;
XAsset* gTex_effects_flash_explosion01_11 = nullptr;
// The plural "explosions" is the flanim, and the singular "explosion01" is the stem of the
// textures. One letter and the prefix separate them, and only this one was looked up as
// ASSET_TYPE_FLANIM.
XAsset* gFla_effects_flash_explosions = nullptr;
// The hit1 numbering is uneven. 01, 02 and 09 are single files, 03, 04 and 08 have three parts, 05
// has five, and 06 and 07 have two, which makes 21 textures. Names can't be generated from a pair
// of loop counters without skipping the combinations that don't exist.
XAsset* gTex_effects_flash_hit1_01 = nullptr;
XAsset* gTex_effects_flash_hit1_02 = nullptr;
XAsset* gTex_effects_flash_hit1_03_1 = nullptr;
XAsset* gTex_effects_flash_hit1_03_2 = nullptr;
XAsset* gTex_effects_flash_hit1_03_3 = nullptr;
XAsset* gTex_effects_flash_hit1_04_1 = nullptr;
XAsset* gTex_effects_flash_hit1_04_2 = nullptr;
XAsset* gTex_effects_flash_hit1_04_3 = nullptr;
XAsset* gTex_effects_flash_hit1_05_1 = nullptr;
XAsset* gTex_effects_flash_hit1_05_2 = nullptr;
XAsset* gTex_effects_flash_hit1_05_3 = nullptr;
XAsset* gTex_effects_flash_hit1_05_4 = nullptr;
XAsset* gTex_effects_flash_hit1_05_5 = nullptr;
XAsset* gTex_effects_flash_hit1_06_1 = nullptr;
XAsset* gTex_effects_flash_hit1_06_2 = nullptr;
XAsset* gTex_effects_flash_hit1_07_1 = nullptr;
XAsset* gTex_effects_flash_hit1_07_2 = nullptr;
XAsset* gTex_effects_flash_hit1_08_1 = nullptr;
XAsset* gTex_effects_flash_hit1_08_2 = nullptr;
XAsset* gTex_effects_flash_hit1_08_3 = nullptr;
XAsset* gTex_effects_flash_hit1_09 = nullptr;
XAsset* gFla_effects_flash_hits = nullptr;
// This material has no shader row with the same stem, unlike the five materials that follow it.
// Don't expect a gShd_effects_project_shadow when treating materials and shaders as pairs.
XAsset* gMat_effects_project_shadow = nullptr;
// From here each material is followed by the shader of the same stem. They are two catalog lookups
// and two unrelated pointers as far as this table goes. Any link between a material and its shader
// is not made here.
XAsset* gMat_effects_pulse_border = nullptr;
XAsset* gShd_effects_pulse_border = nullptr;
// The sdf group has three variants, creation, horizontal and vertical, each with a material and a
// shader, so six handles. Replacing gMat by gShd in a name always gives a valid handle within this
// group, but not for gMat_effects_project_shadow.
XAsset* gMat_effects_sdf_creation = nullptr;
XAsset* gShd_effects_sdf_creation = nullptr;
XAsset* gMat_effects_sdf_horizontal = nullptr;
XAsset* gShd_effects_sdf_horizontal = nullptr;
XAsset* gMat_effects_sdf_vertical = nullptr;
XAsset* gShd_effects_sdf_vertical = nullptr;
// Three files share the stem "effects/sheen" and differ only in extension: .material, .shader and
// .texture. The type prefix is what keeps the three C++ names apart once the extension is dropped.
// It is also why the table stores the type beside the path.
XAsset* gMat_effects_sheen = nullptr;
XAsset* gShd_effects_sheen = nullptr;
XAsset* gTex_effects_sheen = nullptr;
// Flanims and textures are mixed here because the order is by path, and ".flanim" sorts before
// ".texture". The plain and gold chests have both kinds, but the two open chests have a texture
// only.
XAsset* gFla_encounter_chest_chest = nullptr;
XAsset* gTex_encounter_chest_chest = nullptr;
XAsset* gFla_encounter_chest_chest_gold = nullptr;
XAsset* gTex_encounter_chest_chest_gold = nullptr;
XAsset* gTex_encounter_chest_chest_gold_open = nullptr;
XAsset* gTex_encounter_chest_chest_open = nullptr;
// The name repeats healing_well because both the folder and the file are called that. The empty
// version is a texture only, so a switch from full to empty can't be made by choosing another
// flanim handle.
XAsset* gFla_encounter_healing_well_healing_well = nullptr;
XAsset* gTex_encounter_healing_well_healing_well = nullptr;
XAsset* gTex_encounter_healing_well_healing_well_empty = nullptr;
XAsset* gTex_energy_bar_back = nullptr;
XAsset* gTex_energy_bar_fill = nullptr;
// This gold and grey pair is at the top of res. A pair with the same colours exists as
// gTex_world_chest_gold and gTex_world_chest_grey. Earlier chest sets use gold and plain instead,
// so "grey" is found only in these two places among the chest handles.
XAsset* gTex_entrance_chest_gold = nullptr;
XAsset* gTex_entrance_chest_grey = nullptr;
XAsset* gTex_fireball = nullptr;
XAsset* gTex_fireball_overlay = nullptr;
XAsset* gTex_fireberry = nullptr;
// The 3x file is a separate texture, not a count applied to gTex_fireberry. gTex_mana_blueberry_3x
// follows the same pattern. There are no 2x versions of either.
XAsset* gTex_fireberry_3x = nullptr;
// Unlike the other fonts, this one has no numbered texture with its stem. Code or tools that
// expect "almanac-0.texture" beside the font will not find a handle for it.
XAsset* gFnt_font_almanac = nullptr;
// Textures named with a font's stem plus "-0" and "-1" sit next to that font. The hyphen sorts
// before the dot, so "button15-0.texture" comes ahead of "button15.font". A font with more such
// textures needs more rows here for them to have handles.
XAsset* gTex_font_button15_0 = nullptr;
XAsset* gTex_font_button15_1 = nullptr;
XAsset* gFnt_font_button15 = nullptr;
// The nooutline font is its own .font file with its own handle. No numbered texture carries the
// nooutline stem, here or for the other fonts that have such a version.
XAsset* gFnt_font_button15nooutline = nullptr;
// Same four-handle shape as button15: two textures, the font, then the nooutline font. The 20 is
// part of the file name, so another size would be a new set of files and handles, not a parameter.
XAsset* gTex_font_copperplate20_0 = nullptr;
XAsset* gTex_font_copperplate20_1 = nullptr;
XAsset* gFnt_font_copperplate20 = nullptr;
XAsset* gFnt_font_copperplate20nooutline = nullptr;
// Sizes 36 and 44 are two complete sets that share nothing in this table. Moving text from one
// size to the other means changing the font handle itself.
XAsset* gTex_font_empireofdirt36_0 = nullptr;
XAsset* gTex_font_empireofdirt36_1 = nullptr;
XAsset* gFnt_font_empireofdirt36 = nullptr;
XAsset* gFnt_font_empireofdirt36nooutline = nullptr;
XAsset* gTex_font_empireofdirt44_0 = nullptr;
XAsset* gTex_font_empireofdirt44_1 = nullptr;
XAsset* gFnt_font_empireofdirt44 = nullptr;
XAsset* gFnt_font_empireofdirt44nooutline = nullptr;
// This font and franklin16 below have one numbered texture each and no nooutline version.
// Replacing gFnt_font_impact13 with either is simple, but there is no matching handle for
// gFnt_font_impact13nooutline.
XAsset* gTex_font_flavor_0 = nullptr;
XAsset* gFnt_font_flavor = nullptr;
XAsset* gTex_font_franklin16_0 = nullptr;
XAsset* gFnt_font_franklin16 = nullptr;
XAsset* gTex_font_impact13_0 = nullptr;
XAsset* gTex_font_impact13_1 = nullptr;
XAsset* gFnt_font_impact13 = nullptr;
XAsset* gFnt_font_impact13nooutline = nullptr;
// Four manatee sizes, 12, 18, 22 and 36, each with two textures, a font and a nooutline font, for
// sixteen handles. It is the most regular font family here: any of the four sizes can replace
// another by changing only the number in the name.
XAsset* gTex_font_manatee12_0 = nullptr;
XAsset* gTex_font_manatee12_1 = nullptr;
XAsset* gFnt_font_manatee12 = nullptr;
XAsset* gFnt_font_manatee12nooutline = nullptr;
XAsset* gTex_font_manatee18_0 = nullptr;
XAsset* gTex_font_manatee18_1 = nullptr;
XAsset* gFnt_font_manatee18 = nullptr;
XAsset* gFnt_font_manatee18nooutline = nullptr;
XAsset* gTex_font_manatee22_0 = nullptr;
XAsset* gTex_font_manatee22_1 = nullptr;
XAsset* gFnt_font_manatee22 = nullptr;
XAsset* gFnt_font_manatee22nooutline = nullptr;
XAsset* gTex_font_manatee36_0 = nullptr;
XAsset* gTex_font_manatee36_1 = nullptr;
XAsset* gFnt_font_manatee36 = nullptr;
XAsset* gFnt_font_manatee36nooutline = nullptr;
// The gohome folder holds its own background, chest and coin textures. They are not aliases of
// gTex_chest or gTex_coin_gold, so a change to those shared names has no effect on these.
XAsset* gTex_gohome_background = nullptr;
XAsset* gTex_gohome_chest = nullptr;
XAsset* gTex_gohome_mini_coin = nullptr;
// The upper half of this bar is called front, not fill. The ui mana and resource bars also use
// front, while the charge, energy and health bars use fill. Guessing the name from another bar
// will often fail to compile, which is the easy case to notice.
XAsset* gTex_gohome_result_bar_back = nullptr;
XAsset* gTex_gohome_result_bar_front = nullptr;
XAsset* gTex_gohome_result_room_line = nullptr;
// The doubled gorb is the folder "gorb/" followed by a file that itself starts with "gorb_". Each
// of the two armors has a _glow version as a second texture with its own row.
XAsset* gTex_gorb_gorb_armor_catchervest = nullptr;
XAsset* gTex_gorb_gorb_armor_catchervest_glow = nullptr;
XAsset* gTex_gorb_gorb_armor_labcoat = nullptr;
XAsset* gTex_gorb_gorb_armor_labcoat_glow = nullptr;
// The path is "res/gorb/penny.texture". A top-level file "res/gorb_penny.texture" would get the
// same handle name, because '/' and '_' both become '_', and the two definitions would then fail
// to compile. Keep this in mind when adding files next to either group.
XAsset* gTex_gorb_penny = nullptr;
// From here the gorb_ files are at the top of res, not in the gorb folder. They sort after it
// because '/' comes before '_'. Ankh, dagger and sword each have a _magic_outline companion, but
// bow doesn't.
XAsset* gTex_gorb_ankh = nullptr;
XAsset* gTex_gorb_ankh_magic_outline = nullptr;
XAsset* gTex_gorb_bow = nullptr;
// Four box textures: plain, locked, locked_2 and open. The 2 belongs to the locked state alone, so
// there is no second plain or open box to go with it.
XAsset* gTex_gorb_box = nullptr;
XAsset* gTex_gorb_box_locked = nullptr;
XAsset* gTex_gorb_box_locked_2 = nullptr;
XAsset* gTex_gorb_box_open = nullptr;
XAsset* gTex_gorb_candy_egg = nullptr;
XAsset* gTex_gorb_chest = nullptr;
XAsset* gTex_gorb_chest_open = nullptr;
XAsset* gTex_gorb_dagger = nullptr;
XAsset* gTex_gorb_dagger_magic_outline = nullptr;
XAsset* gTex_gorb_gold_bag = nullptr;
// Four knights have a gorb_ texture: hammer, heal, shield and sword. The dagger knight has a full
// folder under knight/ but no gorb_dagger_knight, and gTex_gorb_dagger is a different file. A
// lookup by knight needs a case for that.
XAsset* gTex_gorb_hammer_knight = nullptr;
XAsset* gTex_gorb_heal_knight = nullptr;
XAsset* gTex_gorb_map = nullptr;
XAsset* gTex_gorb_ring = nullptr;
XAsset* gTex_gorb_ring2 = nullptr;
XAsset* gTex_gorb_shadow = nullptr;
XAsset* gTex_gorb_shield_knight = nullptr;
XAsset* gTex_gorb_sword = nullptr;
XAsset* gTex_gorb_sword_knight = nullptr;
XAsset* gTex_gorb_sword_magic_outline = nullptr;
// "gorbbar" has no underscore, so it falls after every gorb_ name, since '_' sorts before
// lowercase letters. Look here rather than among the gorb_ handles.
XAsset* gTex_gorbbar = nullptr;
// The first of each run pair has no number: run and run2, water_run and water_run2. Code that
// alternates between the two textures must treat the first name specially, because there is no
// run1.
XAsset* gTex_gorbrat_run = nullptr;
XAsset* gTex_gorbrat_run2 = nullptr;
XAsset* gTex_gorbrat_water_run = nullptr;
XAsset* gTex_gorbrat_water_run2 = nullptr;
XAsset* gTex_green_arrow_plus = nullptr;
XAsset* gTex_haybale = nullptr;
// The fuller potion is a separate texture called _full here, while the mana potion uses _100 for
// its second version. The two families don't share a suffix.
XAsset* gTex_healing_potion = nullptr;
XAsset* gTex_healing_potion_full = nullptr;
// Seven health_bar textures. hearts has both a 2 and a poisoned version, but there is no poisoned
// version of hearts2, so code using hearts2 has no matching handle to switch to for poison.
XAsset* gTex_health_bar_armor = nullptr;
XAsset* gTex_health_bar_back = nullptr;
XAsset* gTex_health_bar_fill = nullptr;
XAsset* gTex_health_bar_hearts = nullptr;
XAsset* gTex_health_bar_hearts2 = nullptr;
XAsset* gTex_health_bar_hearts_poisoned = nullptr;
XAsset* gTex_health_bar_recent = nullptr;
XAsset* gTex_heart = nullptr;
// heart_bar and health_bar are different files with similar names. This one stands alone, with no
// back or fill partner under the heart_bar stem.
XAsset* gTex_heart_bar = nullptr;
// The double container is a separate texture, not two uses of this one. Any layout that depends on
// width should take it from the asset in use rather than assume that the two match.
XAsset* gTex_heart_container = nullptr;
XAsset* gTex_heart_container_double = nullptr;
// Full and ordinary tokens come in pairs for three stems: heart, shield_charge and slash_charge.
// In each the word full goes before token, so the name is heart_full_token and not
// heart_token_full.
XAsset* gTex_heart_full_token = nullptr;
XAsset* gTex_heart_token = nullptr;
XAsset* gTex_herb_bag = nullptr;
XAsset* gTex_hypno_eye = nullptr;
XAsset* gTex_identify_bubble = nullptr;
// From here to gTex_inventory_ticket_bank the files are in the "inventory/" folder. The handles
// that follow those also start with gTex_inventory_ but come from top-level files named
// "inventory_...". The names alone don't show where one group ends.
XAsset* gTex_inventory_almanac_page = nullptr;
// Left and right each have a plain and an _over texture, so both directions are real images and
// need no mirroring. gTex_inventory_arrow, without a direction, is a top-level file and has its
// own _over version.
XAsset* gTex_inventory_arrow_left = nullptr;
XAsset* gTex_inventory_arrow_left_over = nullptr;
XAsset* gTex_inventory_arrow_right = nullptr;
XAsset* gTex_inventory_arrow_right_over = nullptr;
// The selection texture is a companion with its own row. The word used for this varies across the
// handles: backpack_selection here, box_selected and tab_shop_selected further on.
XAsset* gTex_inventory_backpack = nullptr;
XAsset* gTex_inventory_backpack_selection = nullptr;
XAsset* gTex_inventory_bonus_flare_left = nullptr;
XAsset* gTex_inventory_bonus_flare_right = nullptr;
// Five kids have a card: bat, dagger, hammer, healer and shield. The flip and flip_highlight
// textures sort into the middle of them, so the card handles are not an unbroken run of kids.
XAsset* gTex_inventory_character_card_bat_kid = nullptr;
XAsset* gTex_inventory_character_card_dagger_kid = nullptr;
XAsset* gTex_inventory_character_card_flip = nullptr;
XAsset* gTex_inventory_character_card_flip_highlight = nullptr;
XAsset* gTex_inventory_character_card_hammer_kid = nullptr;
XAsset* gTex_inventory_character_card_healer_kid = nullptr;
XAsset* gTex_inventory_character_card_shield_kid = nullptr;
// This one starts with character_flipped, not character_card or character_icon. A search for
// either of those prefixes will pass it by.
XAsset* gTex_inventory_character_flipped_back = nullptr;
// Icons exist for the same five kids as the cards, so replacing card by icon in a kid's handle
// gives a valid name. The empty and frame icons have no card counterpart.
XAsset* gTex_inventory_character_icon_bat_kid = nullptr;
XAsset* gTex_inventory_character_icon_dagger_kid = nullptr;
XAsset* gTex_inventory_character_icon_empty = nullptr;
XAsset* gTex_inventory_character_icon_frame = nullptr;
XAsset* gTex_inventory_character_icon_hammer_kid = nullptr;
XAsset* gTex_inventory_character_icon_healer_kid = nullptr;
XAsset* gTex_inventory_character_icon_shield_kid = nullptr;
XAsset* gTex_inventory_dashed_character_highlight = nullptr;
XAsset* gTex_inventory_dashed_character_rect = nullptr;
// Three backs exist: armor, purple and weapon. One is named by colour and two by category, so a
// lookup keyed on item category has to decide for itself when purple applies.
XAsset* gTex_inventory_gorb_back_armor = nullptr;
XAsset* gTex_inventory_gorb_back_purple = nullptr;
XAsset* gTex_inventory_gorb_back_weapon = nullptr;
XAsset* gTex_inventory_gorb_frame = nullptr;
XAsset* gTex_inventory_gorb_selection = nullptr;
XAsset* gTex_inventory_inv_background = nullptr;
// The card has a flipped version and a weapon version, but there is no flipped weapon card. A
// weapon card that turns over therefore has no weapon-specific back among these handles.
XAsset* gTex_inventory_item_card = nullptr;
XAsset* gTex_inventory_item_card_flipped = nullptr;
XAsset* gTex_inventory_item_card_weapon = nullptr;
XAsset* gTex_inventory_lock = nullptr;
XAsset* gTex_inventory_mini_penny = nullptr;
XAsset* gTex_inventory_number_overlay_armor = nullptr;
XAsset* gTex_inventory_number_overlay_red = nullptr;
// Bank textures are spread over three places. penny_bank, score_bank and ticket_bank are in the
// inventory folder, gTex_coin_bank is at the top of res, and gTex_ui_mana_bank is under ui. To
// change them all, search for "_bank".
XAsset* gTex_inventory_penny_bank = nullptr;
XAsset* gTex_inventory_score_bank = nullptr;
// selector_back and selector_others_back are two different backgrounds, and
// selector_selection_border is a third texture. Each must be requested by name, as no handle
// stands for the selector as a whole.
XAsset* gTex_inventory_selector_back = nullptr;
XAsset* gTex_inventory_selector_others_back = nullptr;
XAsset* gTex_inventory_selector_selection_border = nullptr;
XAsset* gTex_inventory_shop_back = nullptr;
XAsset* gTex_inventory_shop_purchase_count = nullptr;
XAsset* gTex_inventory_shop_selection = nullptr;
// Gold and grey stars each have an _over version, so all four combinations exist. Code can choose
// the colour and the hover state independently without a fallback.
XAsset* gTex_inventory_star_gold = nullptr;
XAsset* gTex_inventory_star_gold_over = nullptr;
XAsset* gTex_inventory_star_grey = nullptr;
XAsset* gTex_inventory_star_grey_over = nullptr;
XAsset* gTex_inventory_start_adventure_button = nullptr;
// Shop, stuff and team each have a plain and a _selected texture. There is no _over version for
// these tabs, unlike gTex_ui_tab_button, which has both _over and _selected.
XAsset* gTex_inventory_tab_shop = nullptr;
XAsset* gTex_inventory_tab_shop_selected = nullptr;
XAsset* gTex_inventory_tab_stuff = nullptr;
XAsset* gTex_inventory_tab_stuff_selected = nullptr;
XAsset* gTex_inventory_tab_team = nullptr;
XAsset* gTex_inventory_tab_team_selected = nullptr;
XAsset* gTex_inventory_tavern_back = nullptr;
XAsset* gTex_inventory_ticket_bank = nullptr;
// Top-level files again: "res/inventory_arrow.texture", not a file in the inventory folder. A new
// "res/inventory/arrow.texture" would produce this same handle name and stop the build with a
// duplicate definition.
XAsset* gTex_inventory_arrow = nullptr;
XAsset* gTex_inventory_arrow_over = nullptr;
// The plain and selected boxes are a pair. gTex_inventory_scrolls_box is a third box with no
// selected version, so selection on it can't be shown by swapping the handle in the same way.
XAsset* gTex_inventory_box = nullptr;
XAsset* gTex_inventory_box_selected = nullptr;
XAsset* gTex_inventory_highlight = nullptr;
XAsset* gTex_inventory_highlight2 = nullptr;
XAsset* gTex_inventory_scrolls_box = nullptr;
// Each of the five knight folders has one flanim named after the folder, so the knight's name
// appears twice in the handle. Its place among the textures depends on spelling. Here it is first
// because 'd' sorts before the "hero4" files.
XAsset* gFla_knight_dagger_knight_dagger_knight = nullptr;
// Twenty-four hero4 textures follow. Arms exist for the left side only, and the ear too, while
// gloves, feet, legs and hair have left and right. Code that pairs sides can't assume an _r for
// each _l.
XAsset* gTex_knight_dagger_knight_hero4_arm_l_lower = nullptr;
XAsset* gTex_knight_dagger_knight_hero4_arm_l_upper = nullptr;
XAsset* gTex_knight_dagger_knight_hero4_ear_l = nullptr;
XAsset* gTex_knight_dagger_knight_hero4_eye_balls = nullptr;
XAsset* gTex_knight_dagger_knight_hero4_eye_brows_1 = nullptr;
XAsset* gTex_knight_dagger_knight_hero4_eye_lids = nullptr;
XAsset* gTex_knight_dagger_knight_hero4_eye_pupil = nullptr;
// Left feet and legs are spelled foot1_l and leg1_l, but the right ones are foot_r and leg_r
// without the 1. Changing only the side letter gives a name that doesn't exist, and that also
// holds in paths built as strings.
XAsset* gTex_knight_dagger_knight_hero4_foot1_l_back = nullptr;
XAsset* gTex_knight_dagger_knight_hero4_foot1_l_front = nullptr;
XAsset* gTex_knight_dagger_knight_hero4_foot_r_back = nullptr;
XAsset* gTex_knight_dagger_knight_hero4_foot_r_front = nullptr;
XAsset* gTex_knight_dagger_knight_hero4_glove_l = nullptr;
XAsset* gTex_knight_dagger_knight_hero4_glove_r = nullptr;
// Hair has four parts: c_b and c_f, then l and r. Only the c part is split into b and f, so there
// are no l_b or r_f handles.
XAsset* gTex_knight_dagger_knight_hero4_hair_c_b = nullptr;
XAsset* gTex_knight_dagger_knight_hero4_hair_c_f = nullptr;
XAsset* gTex_knight_dagger_knight_hero4_hair_l = nullptr;
XAsset* gTex_knight_dagger_knight_hero4_hair_r = nullptr;
XAsset* gTex_knight_dagger_knight_hero4_head_1 = nullptr;
XAsset* gTex_knight_dagger_knight_hero4_leg1_l_lower = nullptr;
XAsset* gTex_knight_dagger_knight_hero4_leg1_l_upper = nullptr;
XAsset* gTex_knight_dagger_knight_hero4_leg_r_lower = nullptr;
XAsset* gTex_knight_dagger_knight_hero4_leg_r_upper = nullptr;
XAsset* gTex_knight_dagger_knight_hero4_torso_lower = nullptr;
XAsset* gTex_knight_dagger_knight_hero4_torso_upper = nullptr;
// Eight numbered dust textures, each with a back and a front, for sixteen handles. The number uses
// an underscore and the layer a hyphen in the path: "dust01_03-front.texture". The handle shows
// both as underscores.
XAsset* gTex_knight_hammer_knight_dust01_01_back = nullptr;
XAsset* gTex_knight_hammer_knight_dust01_01_front = nullptr;
XAsset* gTex_knight_hammer_knight_dust01_02_back = nullptr;
XAsset* gTex_knight_hammer_knight_dust01_02_front = nullptr;
XAsset* gTex_knight_hammer_knight_dust01_03_back = nullptr;
XAsset* gTex_knight_hammer_knight_dust01_03_front = nullptr;
XAsset* gTex_knight_hammer_knight_dust01_04_back = nullptr;
XAsset* gTex_knight_hammer_knight_dust01_04_front = nullptr;
XAsset* gTex_knight_hammer_knight_dust01_05_back = nullptr;
XAsset* gTex_knight_hammer_knight_dust01_05_front = nullptr;
XAsset* gTex_knight_hammer_knight_dust01_06_back = nullptr;
XAsset* gTex_knight_hammer_knight_dust01_06_front = nullptr;
XAsset* gTex_knight_hammer_knight_dust01_07_back = nullptr;
XAsset* gTex_knight_hammer_knight_dust01_07_front = nullptr;
XAsset* gTex_knight_hammer_knight_dust01_08_back = nullptr;
XAsset* gTex_knight_hammer_knight_dust01_08_front = nullptr;
// This folder has two flanims, dust_cloud and hammer_knight. Code that wants the knight must not
// take the first gFla of the folder, because this one sorts ahead of it.
XAsset* gFla_knight_hammer_knight_dust_cloud = nullptr;
XAsset* gFla_knight_hammer_knight_hammer_knight = nullptr;
// Five files spelled "hammerknight-" with no underscore inside the word, though the folder is
// "hammer_knight". A search for hammer_knight_hero3 or a plain hammer_knight file stem won't match
// these.
XAsset* gTex_knight_hammer_knight_hammerknight_attack = nullptr;
XAsset* gTex_knight_hammer_knight_hammerknight_attackcharge = nullptr;
XAsset* gTex_knight_hammer_knight_hammerknight_hammer = nullptr;
XAsset* gTex_knight_hammer_knight_hammerknight_idle = nullptr;
XAsset* gTex_knight_hammer_knight_hammerknight_specialattackhit = nullptr;
// The hero3 parts begin here. Both arms and both legs have lower and upper textures for each side,
// unlike the hero4 set, where only the left arm has them.
XAsset* gTex_knight_hammer_knight_hero3_arm_l_lower = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_arm_l_upper = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_arm_r_lower = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_arm_r_upper = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_body_b = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_body_f = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_cowl_b = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_cowl_f = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_ear = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_eye_balls = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_eye_brow_l = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_eye_brow_r = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_eye_lids = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_eye_pupil = nullptr;
// Each foot is split into 1 and 2, while the other knights use back and front or b and f. The
// numbering doesn't say which goes in front, so check the art before relying on it.
XAsset* gTex_knight_hammer_knight_hero3_foot_l_1 = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_foot_l_2 = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_foot_r_1 = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_foot_r_2 = nullptr;
// Hair counts from 0 to 4, five textures, whereas almost every other numbered run in this list
// begins at 1 or 01. A loop copied from another run would skip hair0 and reach for a hair5 that
// doesn't exist.
XAsset* gTex_knight_hammer_knight_hero3_hair0 = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_hair1 = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_hair2 = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_hair3 = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_hair4 = nullptr;
// Three similar names should be kept apart: hero3_hammer here, hero3_weapon with its lower and
// upper parts, and hammerknight_hammer from the hyphenated files. Of the three, only hero3_hammer
// has a _magic_outline.
XAsset* gTex_knight_hammer_knight_hero3_hammer = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_hammer_magic_outline = nullptr;
// The left hand has a second texture, hand_l_2, and the right hand doesn't. Switching both hands
// together to a second version isn't possible with these handles.
XAsset* gTex_knight_hammer_knight_hero3_hand_l = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_hand_l_2 = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_hand_r = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_head = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_leg_l_lower = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_leg_l_upper = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_leg_r_lower = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_leg_r_upper = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_weapon = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_weapon_lower = nullptr;
XAsset* gTex_knight_hammer_knight_hero3_weapon_upper = nullptr;
// Three knights have a slash_effect of their own: hammer, heal and sword. A general
// gTex_slash_effect is at the top of res. Dagger and shield knights have no such file, so code
// that chooses by knight must fall back to something for them.
XAsset* gTex_knight_hammer_knight_slash_effect = nullptr;
// A second ankh texture, bound from the heal_knight folder. gTex_gorb_ankh is the top-level file.
// The two can look different, so check which one a piece of code means before merging uses.
XAsset* gTex_knight_heal_knight_gorb_ankh = nullptr;
XAsset* gTex_knight_heal_knight_heal_effect = nullptr;
// The heal knight folder is the smallest, with seven handles and no hero parts like the other
// four. Code that walks body-part textures per knight has nothing to find here.
XAsset* gFla_knight_heal_knight_heal_knight = nullptr;
XAsset* gTex_knight_heal_knight_horse = nullptr;
XAsset* gTex_knight_heal_knight_knight4 = nullptr;
XAsset* gTex_knight_heal_knight_knight4_walk = nullptr;
XAsset* gTex_knight_heal_knight_slash_effect = nullptr;
// This set writes sides as left and right in full, where hero3 and hero4 use l and r. The words
// also come last, after lower or upper, so names can't be carried over from one knight to another
// by changing the hero number.
XAsset* gTex_knight_shield_knight_hero2_arm1_lower_left = nullptr;
XAsset* gTex_knight_shield_knight_hero2_arm1_lower_right = nullptr;
XAsset* gTex_knight_shield_knight_hero2_arm1_upper_left = nullptr;
XAsset* gTex_knight_shield_knight_hero2_arm1_upper_right = nullptr;
// The shield knight's upper arm armor has only the f layer on each side. The sword knight has both
// b and f for the same parts. The foot armor does have both layers here.
XAsset* gTex_knight_shield_knight_hero2_armor_arm_upper_left_f = nullptr;
XAsset* gTex_knight_shield_knight_hero2_armor_arm_upper_right_f = nullptr;
XAsset* gTex_knight_shield_knight_hero2_armor_foot_left_b = nullptr;
XAsset* gTex_knight_shield_knight_hero2_armor_foot_left_f = nullptr;
XAsset* gTex_knight_shield_knight_hero2_armor_foot_right_b = nullptr;
XAsset* gTex_knight_shield_knight_hero2_armor_foot_right_f = nullptr;
// Armor and bare parts differ by one word. hero2_armor_leg_lower1_left is this armor piece, and
// hero2_leg_lower1_left further down is a separate texture for the leg. Dropping "armor" by
// accident still compiles.
XAsset* gTex_knight_shield_knight_hero2_armor_leg_lower1_left = nullptr;
XAsset* gTex_knight_shield_knight_hero2_armor_leg_lower1_right = nullptr;
XAsset* gTex_knight_shield_knight_hero2_armor_leg_upper1_left = nullptr;
XAsset* gTex_knight_shield_knight_hero2_armor_leg_upper1_right = nullptr;
XAsset* gTex_knight_shield_knight_hero2_armor_torso1 = nullptr;
XAsset* gTex_knight_shield_knight_hero2_armor_waist1 = nullptr;
XAsset* gTex_knight_shield_knight_hero2_eyeball1_left = nullptr;
XAsset* gTex_knight_shield_knight_hero2_eyeball1_right = nullptr;
XAsset* gTex_knight_shield_knight_hero2_eyebrow1_left = nullptr;
XAsset* gTex_knight_shield_knight_hero2_eyebrow1_right = nullptr;
// The single eyelid_l and the later eyelids1 are two files. There is no eyelid_r, and this is the
// one hero2 name that marks a side with a letter instead of a word.
XAsset* gTex_knight_shield_knight_hero2_eyelid_l = nullptr;
XAsset* gTex_knight_shield_knight_hero2_eyelids1 = nullptr;
XAsset* gTex_knight_shield_knight_hero2_hand1_left = nullptr;
XAsset* gTex_knight_shield_knight_hero2_hand1_right = nullptr;
XAsset* gTex_knight_shield_knight_hero2_head1 = nullptr;
XAsset* gTex_knight_shield_knight_hero2_leg_lower1_left = nullptr;
XAsset* gTex_knight_shield_knight_hero2_leg_lower1_right = nullptr;
XAsset* gTex_knight_shield_knight_hero2_mouth1 = nullptr;
XAsset* gTex_knight_shield_knight_hero2_mouth2 = nullptr;
XAsset* gTex_knight_shield_knight_hero2_pupil1 = nullptr;
// The shield has three textures: the shield, its glow and its outline. They are independent
// handles, so an effect that draws over the shield must choose between glow and outline
// explicitly.
XAsset* gTex_knight_shield_knight_hero2_weapon1_shield1 = nullptr;
XAsset* gTex_knight_shield_knight_hero2_weapon1_shield1_glow = nullptr;
XAsset* gTex_knight_shield_knight_hero2_weapon1_shield1_outline = nullptr;
// Here the flanim comes after the textures, because "shield_knight" sorts after the "hero2" files.
// Its position carries no meaning for loading.
XAsset* gFla_knight_shield_knight_shield_knight = nullptr;
// The hero1 parts use the same left and right wording as hero2, and many names match except for
// the number. The overlap is not complete: hero1 has a hair, a second left hand and run-leg parts
// that hero2 lacks.
XAsset* gTex_knight_sword_knight_hero1_arm1_lower_left = nullptr;
XAsset* gTex_knight_sword_knight_hero1_arm1_lower_right = nullptr;
XAsset* gTex_knight_sword_knight_hero1_arm1_upper_left = nullptr;
XAsset* gTex_knight_sword_knight_hero1_arm1_upper_right = nullptr;
// Upper arm armor comes as b and f on both sides, four textures. Code shared with the shield
// knight must cope with the b pair existing only for this knight.
XAsset* gTex_knight_sword_knight_hero1_armor_arm_upper_left_b = nullptr;
XAsset* gTex_knight_sword_knight_hero1_armor_arm_upper_left_f = nullptr;
XAsset* gTex_knight_sword_knight_hero1_armor_arm_upper_right_b = nullptr;
XAsset* gTex_knight_sword_knight_hero1_armor_arm_upper_right_f = nullptr;
XAsset* gTex_knight_sword_knight_hero1_armor_foot_left_b = nullptr;
XAsset* gTex_knight_sword_knight_hero1_armor_foot_left_f = nullptr;
XAsset* gTex_knight_sword_knight_hero1_armor_foot_right_b = nullptr;
XAsset* gTex_knight_sword_knight_hero1_armor_foot_right_f = nullptr;
// Upper leg armor has both sides, but there is no armor_leg_lower1 for hero1 as there is for
// hero2. The only lower leg armor here is the left legrun1 texture below.
XAsset* gTex_knight_sword_knight_hero1_armor_leg_upper1_left = nullptr;
XAsset* gTex_knight_sword_knight_hero1_armor_leg_upper1_right = nullptr;
// The legrun1 parts exist for the left leg only, lower and upper. A right-hand version can't be
// reached by changing the last word of the name.
XAsset* gTex_knight_sword_knight_hero1_armor_legrun1_lower_left = nullptr;
XAsset* gTex_knight_sword_knight_hero1_armor_legrun1_upper_left = nullptr;
XAsset* gTex_knight_sword_knight_hero1_armor_torso1 = nullptr;
XAsset* gTex_knight_sword_knight_hero1_armor_waist1 = nullptr;
// Only bat1 has a smear, although three bats exist further down as weapon1_bat1 to weapon1_bat3.
// The prefix also differs, being bat1_smear and not weapon1_bat1_smear.
XAsset* gTex_knight_sword_knight_hero1_bat1_smear = nullptr;
XAsset* gTex_knight_sword_knight_hero1_eyeball1_left = nullptr;
XAsset* gTex_knight_sword_knight_hero1_eyeball1_right = nullptr;
XAsset* gTex_knight_sword_knight_hero1_eyebrow1_left = nullptr;
XAsset* gTex_knight_sword_knight_hero1_eyebrow1_right = nullptr;
XAsset* gTex_knight_sword_knight_hero1_eyelids1 = nullptr;
XAsset* gTex_knight_sword_knight_hero1_hair1_front = nullptr;
// The left hand has hand1 and hand2, while the right has hand1 only. Picking both hands by the
// same number works for 1 alone.
XAsset* gTex_knight_sword_knight_hero1_hand1_left = nullptr;
XAsset* gTex_knight_sword_knight_hero1_hand1_right = nullptr;
XAsset* gTex_knight_sword_knight_hero1_hand2_left = nullptr;
XAsset* gTex_knight_sword_knight_hero1_head1 = nullptr;
XAsset* gTex_knight_sword_knight_hero1_leg_lower1_left = nullptr;
XAsset* gTex_knight_sword_knight_hero1_leg_lower1_right = nullptr;
XAsset* gTex_knight_sword_knight_hero1_mouth1 = nullptr;
XAsset* gTex_knight_sword_knight_hero1_mouth2 = nullptr;
XAsset* gTex_knight_sword_knight_hero1_pupil1 = nullptr;
// Three bats, each followed by its own outline. When the equipped bat changes, the outline handle
// has to change with it, because nothing in this table ties the two together.
XAsset* gTex_knight_sword_knight_hero1_weapon1_bat1 = nullptr;
XAsset* gTex_knight_sword_knight_hero1_weapon1_bat1_outline = nullptr;
XAsset* gTex_knight_sword_knight_hero1_weapon1_bat2 = nullptr;
XAsset* gTex_knight_sword_knight_hero1_weapon1_bat2_outline = nullptr;
XAsset* gTex_knight_sword_knight_hero1_weapon1_bat3 = nullptr;
XAsset* gTex_knight_sword_knight_hero1_weapon1_bat3_outline = nullptr;
XAsset* gTex_knight_sword_knight_slash_effect = nullptr;
XAsset* gFla_knight_sword_knight_sword_knight = nullptr;
// Three separate lightning textures: plain, cloud and strike. The related sounds are filed under
// enemy, as gSnd_sound_new_enemy_lightning_strike and gSnd_sound_new_enemy_lightning_throw.
XAsset* gTex_lightning = nullptr;
XAsset* gTex_lightning_cloud = nullptr;
XAsset* gTex_lightning_strike = nullptr;
XAsset* gTex_magic_shield = nullptr;
// Both blueberry textures say mana in the name, but the fireberry ones don't. The tooltip version
// is named differently again, as gTex_ui_tooltip_mana_berry.
XAsset* gTex_mana_blueberry = nullptr;
XAsset* gTex_mana_blueberry_3x = nullptr;
XAsset* gTex_mana_potion = nullptr;
XAsset* gTex_mana_potion_100 = nullptr;
// These come from the folder "map/". Similar subjects appear as gTex_ui_map_... from "ui/map_..."
// files and as gTex_world_... from "world/". Castle, for example, is in all three:
// gTex_map_castle, gTex_ui_map_castle and gTex_world_castle.
XAsset* gTex_map_bg_fullscreen = nullptr;
// The door has four textures, closed and open, each with an icon version. The word icon comes
// after open, so the name is blue_door_open_icon. Blue is the only door colour with handles.
XAsset* gTex_map_blue_door = nullptr;
XAsset* gTex_map_blue_door_icon = nullptr;
XAsset* gTex_map_blue_door_open = nullptr;
XAsset* gTex_map_blue_door_open_icon = nullptr;
XAsset* gTex_map_blue_key = nullptr;
XAsset* gTex_map_blue_lock = nullptr;
XAsset* gTex_map_castle = nullptr;
XAsset* gTex_map_cave = nullptr;
XAsset* gTex_map_connection = nullptr;
// Green, grey and yellow dots each have a _star version, so all six combinations exist. The quest
// icons below come in green, red and yellow, so a colour mapping shared between dots and quest
// icons breaks on grey and red.
XAsset* gTex_map_dot_green = nullptr;
XAsset* gTex_map_dot_green_star = nullptr;
XAsset* gTex_map_dot_grey = nullptr;
XAsset* gTex_map_dot_grey_star = nullptr;
XAsset* gTex_map_dot_yellow = nullptr;
XAsset* gTex_map_dot_yellow_star = nullptr;
XAsset* gTex_map_farm = nullptr;
XAsset* gTex_map_fields_area_001 = nullptr;
XAsset* gTex_map_owl = nullptr;
// Four place_ textures. Castle, cave, farm and tent are in the same folder without the place_
// prefix, so a location's handle can't be formed by one rule.
XAsset* gTex_map_place_healing_well = nullptr;
XAsset* gTex_map_place_mushroom = nullptr;
XAsset* gTex_map_place_pillars = nullptr;
XAsset* gTex_map_place_town = nullptr;
XAsset* gTex_map_player_icon = nullptr;
// Exclamation marks exist in several folders: this one, gTex_ui_exclamation,
// gTex_ui_tab_exclamation and gTex_world_exclamation_point. Changing one leaves the other three as
// they are.
XAsset* gTex_map_quest_exclamation = nullptr;
XAsset* gTex_map_quest_icon_green = nullptr;
XAsset* gTex_map_quest_icon_red = nullptr;
XAsset* gTex_map_quest_icon_yellow = nullptr;
XAsset* gTex_map_tent = nullptr;
XAsset* gTex_missile = nullptr;
// This is "res/monster/bat.flanim", a file beside the bat folder. The next handle is
// "res/monster/bat/bat.flanim", inside it. Both are flanims and both resolve separately, so a
// missing _bat silently selects a different animation.
XAsset* gFla_monster_bat = nullptr;
XAsset* gFla_monster_bat_bat = nullptr;
// Bat parts come in an ordinary form and a _dive form. Body, brows and eyeballs have both, but the
// pupils differ: the right pupil has a dive texture and the left doesn't.
XAsset* gTex_monster_bat_bat_body = nullptr;
XAsset* gTex_monster_bat_bat_body_dive = nullptr;
XAsset* gTex_monster_bat_bat_brow_l = nullptr;
XAsset* gTex_monster_bat_bat_brow_l_dive = nullptr;
XAsset* gTex_monster_bat_bat_brow_r = nullptr;
XAsset* gTex_monster_bat_bat_brow_r_dive = nullptr;
XAsset* gTex_monster_bat_bat_eye_ball_l = nullptr;
XAsset* gTex_monster_bat_bat_eye_ball_l_dive = nullptr;
XAsset* gTex_monster_bat_bat_eye_ball_r = nullptr;
XAsset* gTex_monster_bat_bat_eye_ball_r_dive = nullptr;
XAsset* gTex_monster_bat_bat_eye_pupil_l = nullptr;
XAsset* gTex_monster_bat_bat_eye_pupil_r = nullptr;
XAsset* gTex_monster_bat_bat_eye_pupil_r_dive = nullptr;
// Four numbered wing textures for each side, with the number before the side: wing1_l. The dive
// wings have no number and are called wing_l_dive and wing_r_dive, so they don't fit into the same
// run.
XAsset* gTex_monster_bat_bat_wing1_l = nullptr;
XAsset* gTex_monster_bat_bat_wing1_r = nullptr;
XAsset* gTex_monster_bat_bat_wing2_l = nullptr;
XAsset* gTex_monster_bat_bat_wing2_r = nullptr;
XAsset* gTex_monster_bat_bat_wing3_l = nullptr;
XAsset* gTex_monster_bat_bat_wing3_r = nullptr;
XAsset* gTex_monster_bat_bat_wing4_l = nullptr;
XAsset* gTex_monster_bat_bat_wing4_r = nullptr;
XAsset* gTex_monster_bat_bat_wing_l_dive = nullptr;
XAsset* gTex_monster_bat_bat_wing_r_dive = nullptr;
// The fire and ice outlines exist twice, here in the bat folder and again directly under monster
// as gTex_monster_fire_bat_outline and gTex_monster_ice_bat_outline. Choose by which bat art is
// being outlined, as the shapes needn't match.
XAsset* gTex_monster_bat_fire_bat_outline = nullptr;
XAsset* gTex_monster_bat_ice_bat_outline = nullptr;
// These two are files in "monster/", not in the bat folder, and sort after the folder because '_'
// comes after '/'. They are numbered 1 and 2 with no plain gTex_monster_bat texture. Only the
// flanim has that bare name.
XAsset* gTex_monster_bat_1 = nullptr;
XAsset* gTex_monster_bat_2 = nullptr;
// One folder uses three spellings: the folder and flanim are bat_guy, the whole-figure files are
// bat_man, and the part files are batguy. A rename or search in this group has to cover all three.
XAsset* gFla_monster_bat_guy_bat_guy = nullptr;
// The angry version has attack1 to attack4, while the ordinary one stops at attack2. An attack
// step counter shared between the two must be limited to 2 when not angry. There is no angry form
// of shocked.
XAsset* gTex_monster_bat_guy_bat_man_angry_attack1 = nullptr;
XAsset* gTex_monster_bat_guy_bat_man_angry_attack2 = nullptr;
XAsset* gTex_monster_bat_guy_bat_man_angry_attack3 = nullptr;
XAsset* gTex_monster_bat_guy_bat_man_angry_attack4 = nullptr;
XAsset* gTex_monster_bat_guy_bat_man_angry_idle = nullptr;
XAsset* gTex_monster_bat_guy_bat_man_attack1 = nullptr;
XAsset* gTex_monster_bat_guy_bat_man_attack2 = nullptr;
XAsset* gTex_monster_bat_guy_bat_man_idle = nullptr;
XAsset* gTex_monster_bat_guy_bat_man_shocked = nullptr;
// Arm, hand and leg parts exist for the right side only, but feet, brows and eyeballs have both
// sides. Code that expects a left arm texture must reuse the right one or leave it out.
XAsset* gTex_monster_bat_guy_batguy_arm1_r_lower = nullptr;
XAsset* gTex_monster_bat_guy_batguy_arm1_r_upper = nullptr;
XAsset* gTex_monster_bat_guy_batguy_brow_l = nullptr;
XAsset* gTex_monster_bat_guy_batguy_brow_r = nullptr;
XAsset* gTex_monster_bat_guy_batguy_eye_ball_l = nullptr;
XAsset* gTex_monster_bat_guy_batguy_eye_ball_r = nullptr;
XAsset* gTex_monster_bat_guy_batguy_eye_lids1 = nullptr;
XAsset* gTex_monster_bat_guy_batguy_eye_lids2 = nullptr;
XAsset* gTex_monster_bat_guy_batguy_eye_pupil = nullptr;
XAsset* gTex_monster_bat_guy_batguy_finger1 = nullptr;
XAsset* gTex_monster_bat_guy_batguy_foot_l = nullptr;
XAsset* gTex_monster_bat_guy_batguy_foot_r = nullptr;
XAsset* gTex_monster_bat_guy_batguy_hand1_r = nullptr;
// The lower head has two versions and the upper head only one. Eye lids also have two. Changing
// the lower head to version 2 therefore keeps the same upper head.
XAsset* gTex_monster_bat_guy_batguy_head_lower1 = nullptr;
XAsset* gTex_monster_bat_guy_batguy_head_lower2 = nullptr;
XAsset* gTex_monster_bat_guy_batguy_head_upper1 = nullptr;
XAsset* gTex_monster_bat_guy_batguy_leg1_r_lower = nullptr;
XAsset* gTex_monster_bat_guy_batguy_leg1_r_upper = nullptr;
XAsset* gTex_monster_bat_guy_batguy_torso_lower = nullptr;
XAsset* gTex_monster_bat_guy_batguy_torso_upper = nullptr;
// The eating textures use three-digit numbers, eat_001 to eat_003, where most runs use one or two
// digits. A path built with the wrong padding would not match the string in the table.
XAsset* gTex_monster_bunny_bunny = nullptr;
XAsset* gTex_monster_bunny_bunny_carrot = nullptr;
XAsset* gTex_monster_bunny_bunny_eat_001 = nullptr;
XAsset* gTex_monster_bunny_bunny_eat_002 = nullptr;
XAsset* gTex_monster_bunny_bunny_eat_003 = nullptr;
XAsset* gTex_monster_fire_bat_outline = nullptr;
XAsset* gTex_monster_ice_bat_outline = nullptr;
// The only numbered eyes texture here is 2, and no leaf_eyes_1 handle is defined. Treat it as a
// single file and not as part of a run.
XAsset* gTex_monster_leaf_monster_leaf_eyes_2 = nullptr;
XAsset* gTex_monster_leaf_monster_leaf_neutral = nullptr;
// This folder is one level deeper: "monster/ooze/cloud/cloud.flanim". The five textures after it
// are cloud001 to cloud005, with the number joined directly to the word.
XAsset* gFla_monster_ooze_cloud_cloud = nullptr;
XAsset* gTex_monster_ooze_cloud_cloud001 = nullptr;
XAsset* gTex_monster_ooze_cloud_cloud002 = nullptr;
XAsset* gTex_monster_ooze_cloud_cloud003 = nullptr;
XAsset* gTex_monster_ooze_cloud_cloud004 = nullptr;
XAsset* gTex_monster_ooze_cloud_cloud005 = nullptr;
// The ooze folder has three flanims: ooze, ooze_poison and oozling. Ooze and oozling have a
// texture with the same stem, but ooze_poison has none, so replacing gFla by gTex doesn't work for
// it.
XAsset* gFla_monster_ooze_ooze = nullptr;
XAsset* gTex_monster_ooze_ooze = nullptr;
XAsset* gFla_monster_ooze_ooze_poison = nullptr;
XAsset* gFla_monster_ooze_oozling = nullptr;
XAsset* gTex_monster_ooze_oozling = nullptr;
XAsset* gTex_monster_ooze_oozling_ball = nullptr;
XAsset* gTex_monster_ooze_oozling_eye = nullptr;
// The handle keeps the path's spelling, posion, while the flanim above is spelled ooze_poison.
// Searching for only one of the two finds half of the related assets. The stem is shared by two
// particles and three textures.
XAsset* gPrt_monster_ooze_posion = nullptr;
XAsset* gTex_monster_ooze_posion_effect = nullptr;
XAsset* gTex_monster_ooze_posion_effect_2 = nullptr;
XAsset* gTex_monster_ooze_posion_effect_2_cloud = nullptr;
XAsset* gPrt_monster_ooze_posion_explosion = nullptr;
// The forty slime parts begin here. The first three addon groups have a hyphen before the number,
// "slime-addon-1-1", but group 4 doesn't: "slime-addon4-1". That difference survives in the handle
// as addon_1_1 against addon4_1.
XAsset* gTex_monster_ooze_slime_addon_1_1 = nullptr;
XAsset* gTex_monster_ooze_slime_addon_1_2 = nullptr;
XAsset* gTex_monster_ooze_slime_addon_1_3 = nullptr;
XAsset* gTex_monster_ooze_slime_addon_2_1 = nullptr;
XAsset* gTex_monster_ooze_slime_addon_2_2 = nullptr;
// Part 3_1 is the only addon split into b and f. Parts 3_2 and 3_3 have a single texture each, so
// group 3 has four handles rather than three.
XAsset* gTex_monster_ooze_slime_addon_3_1_b = nullptr;
XAsset* gTex_monster_ooze_slime_addon_3_1_f = nullptr;
XAsset* gTex_monster_ooze_slime_addon_3_2 = nullptr;
XAsset* gTex_monster_ooze_slime_addon_3_3 = nullptr;
XAsset* gTex_monster_ooze_slime_addon4_1 = nullptr;
XAsset* gTex_monster_ooze_slime_addon4_2 = nullptr;
XAsset* gTex_monster_ooze_slime_addon4_3 = nullptr;
// For the slime's eyes, b and f each have a ball and a pupil, but only f has a shine.
XAsset* gTex_monster_ooze_slime_eye_b_ball = nullptr;
XAsset* gTex_monster_ooze_slime_eye_b_pupil = nullptr;
XAsset* gTex_monster_ooze_slime_eye_f_ball = nullptr;
XAsset* gTex_monster_ooze_slime_eye_f_pupil = nullptr;
XAsset* gTex_monster_ooze_slime_eye_f_shine = nullptr;
XAsset* gTex_monster_ooze_slime_jaw_1 = nullptr;
// The jump set is an eye plus three numbered textures. The eye is jump_eye with a separator and
// the others are jump1 to jump3 without one, and the hyphen is why the eye sorts first.
XAsset* gTex_monster_ooze_slime_jump_eye = nullptr;
XAsset* gTex_monster_ooze_slime_jump1 = nullptr;
XAsset* gTex_monster_ooze_slime_jump2 = nullptr;
XAsset* gTex_monster_ooze_slime_jump3 = nullptr;
// Layer numbers run from 0 to 8, and each has its own number of parts: one for 0, 1 and 8, two for
// 3, 4 and 5, four for 6, three for 7. Layer 2 has one part split into b and f. A nested loop
// needs a per-layer count.
XAsset* gTex_monster_ooze_slime_layer0_1 = nullptr;
XAsset* gTex_monster_ooze_slime_layer1_1 = nullptr;
XAsset* gTex_monster_ooze_slime_layer2_1_b = nullptr;
XAsset* gTex_monster_ooze_slime_layer2_1_f = nullptr;
XAsset* gTex_monster_ooze_slime_layer3_1 = nullptr;
XAsset* gTex_monster_ooze_slime_layer3_2 = nullptr;
XAsset* gTex_monster_ooze_slime_layer4_1 = nullptr;
XAsset* gTex_monster_ooze_slime_layer4_2 = nullptr;
XAsset* gTex_monster_ooze_slime_layer5_1 = nullptr;
XAsset* gTex_monster_ooze_slime_layer5_2 = nullptr;
XAsset* gTex_monster_ooze_slime_layer6_1 = nullptr;
XAsset* gTex_monster_ooze_slime_layer6_2 = nullptr;
XAsset* gTex_monster_ooze_slime_layer6_3 = nullptr;
XAsset* gTex_monster_ooze_slime_layer6_4 = nullptr;
XAsset* gTex_monster_ooze_slime_layer7_1 = nullptr;
XAsset* gTex_monster_ooze_slime_layer7_2 = nullptr;
XAsset* gTex_monster_ooze_slime_layer7_3 = nullptr;
XAsset* gTex_monster_ooze_slime_layer8_1 = nullptr;
// The slimep set repeats the slime part names with one letter added, and has 39 handles against
// 40. The one difference is eye_f_shine, which slimep lacks. Swapping the sets name by name works
// for every other part.
XAsset* gTex_monster_ooze_slimep_addon_1_1 = nullptr;
XAsset* gTex_monster_ooze_slimep_addon_1_2 = nullptr;
XAsset* gTex_monster_ooze_slimep_addon_1_3 = nullptr;
XAsset* gTex_monster_ooze_slimep_addon_2_1 = nullptr;
XAsset* gTex_monster_ooze_slimep_addon_2_2 = nullptr;
XAsset* gTex_monster_ooze_slimep_addon_3_1_b = nullptr;
XAsset* gTex_monster_ooze_slimep_addon_3_1_f = nullptr;
XAsset* gTex_monster_ooze_slimep_addon_3_2 = nullptr;
XAsset* gTex_monster_ooze_slimep_addon_3_3 = nullptr;
XAsset* gTex_monster_ooze_slimep_addon4_1 = nullptr;
XAsset* gTex_monster_ooze_slimep_addon4_2 = nullptr;
XAsset* gTex_monster_ooze_slimep_addon4_3 = nullptr;
XAsset* gTex_monster_ooze_slimep_eye_b_ball = nullptr;
XAsset* gTex_monster_ooze_slimep_eye_b_pupil = nullptr;
XAsset* gTex_monster_ooze_slimep_eye_f_ball = nullptr;
XAsset* gTex_monster_ooze_slimep_eye_f_pupil = nullptr;
XAsset* gTex_monster_ooze_slimep_jaw_1 = nullptr;
XAsset* gTex_monster_ooze_slimep_jump_eye = nullptr;
XAsset* gTex_monster_ooze_slimep_jump1 = nullptr;
XAsset* gTex_monster_ooze_slimep_jump2 = nullptr;
XAsset* gTex_monster_ooze_slimep_jump3 = nullptr;
// The slimep layers have the same numbers and splits as the slime layers, so the per-layer part
// counts can be shared between the two sets.
XAsset* gTex_monster_ooze_slimep_layer0_1 = nullptr;
XAsset* gTex_monster_ooze_slimep_layer1_1 = nullptr;
XAsset* gTex_monster_ooze_slimep_layer2_1_b = nullptr;
XAsset* gTex_monster_ooze_slimep_layer2_1_f = nullptr;
XAsset* gTex_monster_ooze_slimep_layer3_1 = nullptr;
XAsset* gTex_monster_ooze_slimep_layer3_2 = nullptr;
XAsset* gTex_monster_ooze_slimep_layer4_1 = nullptr;
XAsset* gTex_monster_ooze_slimep_layer4_2 = nullptr;
XAsset* gTex_monster_ooze_slimep_layer5_1 = nullptr;
XAsset* gTex_monster_ooze_slimep_layer5_2 = nullptr;
XAsset* gTex_monster_ooze_slimep_layer6_1 = nullptr;
XAsset* gTex_monster_ooze_slimep_layer6_2 = nullptr;
XAsset* gTex_monster_ooze_slimep_layer6_3 = nullptr;
XAsset* gTex_monster_ooze_slimep_layer6_4 = nullptr;
XAsset* gTex_monster_ooze_slimep_layer7_1 = nullptr;
XAsset* gTex_monster_ooze_slimep_layer7_2 = nullptr;
XAsset* gTex_monster_ooze_slimep_layer7_3 = nullptr;
XAsset* gTex_monster_ooze_slimep_layer8_1 = nullptr;
// Orc parts have no orc in the file name, only the folder: "monster/orc/arm_r_lower.texture". As
// with the bat guy, an arm exists for the right side only, while the upper and lower leg exist for
// the left only.
XAsset* gTex_monster_orc_arm_r_lower = nullptr;
XAsset* gTex_monster_orc_arm_r_upper = nullptr;
// Four axe_orc2 textures: back, high1, high2 and swing. A file called orc2_swing, without axe,
// comes later in the folder and has its own handle, gTex_monster_orc_orc2_swing.
XAsset* gTex_monster_orc_axe_orc2_back = nullptr;
XAsset* gTex_monster_orc_axe_orc2_high1 = nullptr;
XAsset* gTex_monster_orc_axe_orc2_high2 = nullptr;
XAsset* gTex_monster_orc_axe_orc2_swing = nullptr;
XAsset* gTex_monster_orc_brow_l = nullptr;
XAsset* gTex_monster_orc_brow_r = nullptr;
XAsset* gTex_monster_orc_cuff_l = nullptr;
XAsset* gTex_monster_orc_cuff_r = nullptr;
XAsset* gTex_monster_orc_eye_ball_l = nullptr;
XAsset* gTex_monster_orc_eye_ball_r = nullptr;
XAsset* gTex_monster_orc_eye_lids = nullptr;
XAsset* gTex_monster_orc_eye_pupil = nullptr;
// The orc has one pupil texture but two shines, left and right. The eyeballs are also split by
// side, so the pupil is the only part used for either eye.
XAsset* gTex_monster_orc_eye_shine_l = nullptr;
XAsset* gTex_monster_orc_eye_shine_r = nullptr;
XAsset* gTex_monster_orc_foot_l = nullptr;
XAsset* gTex_monster_orc_foot_r = nullptr;
// The path has parentheses, "hand_l_(glove_down).texture", and each one becomes an underscore.
// That gives two in a row after hand_l and one at the end of the name. Keep them when typing the
// handle.
XAsset* gTex_monster_orc_hand_l__glove_down_ = nullptr;
XAsset* gTex_monster_orc_hand_l__glove_fist_ = nullptr;
XAsset* gTex_monster_orc_hand_l__glove_open_ = nullptr;
// The right hand has only the open glove, while the left has down, fist and open. A pose that
// closes both hands has no fist texture for the right.
XAsset* gTex_monster_orc_hand_r__glove_open_ = nullptr;
XAsset* gTex_monster_orc_head_lower = nullptr;
XAsset* gTex_monster_orc_head_upper = nullptr;
XAsset* gTex_monster_orc_horn = nullptr;
XAsset* gTex_monster_orc_leg_l_lower = nullptr;
XAsset* gTex_monster_orc_leg_l_upper = nullptr;
// The flanim and the texture share the stem "orc/orc", so only the prefix separates them. The
// flanim comes first because of its extension.
XAsset* gFla_monster_orc_orc = nullptr;
XAsset* gTex_monster_orc_orc = nullptr;
XAsset* gTex_monster_orc_orc2_swing = nullptr;
// The charmer has a plain, a charm and a swing texture. Warlock and witch have a plain, a
// cast_skeleton and a swing. Only the special action differs in name, so plain and swing can be
// handled alike for all three.
XAsset* gTex_monster_orc_orc_charmer = nullptr;
XAsset* gTex_monster_orc_orc_charmer_charm = nullptr;
XAsset* gTex_monster_orc_orc_charmer_swing = nullptr;
XAsset* gTex_monster_orc_orc_forest = nullptr;
XAsset* gTex_monster_orc_orc_forest_swing = nullptr;
// The log orc has a hide texture as well as the usual swing. The forest orc just above it has only
// plain and swing, so hide can't be assumed for other orcs.
XAsset* gTex_monster_orc_orc_log = nullptr;
XAsset* gTex_monster_orc_orc_log_hide = nullptr;
XAsset* gTex_monster_orc_orc_log_swing = nullptr;
// This is the orc, while spear_back, spear_front and spear_full below are the spear parts. The
// orc_spear stem has no swing version, unlike most of its neighbours.
XAsset* gTex_monster_orc_orc_spear = nullptr;
XAsset* gTex_monster_orc_orc_swing = nullptr;
XAsset* gTex_monster_orc_orc_warlock = nullptr;
XAsset* gTex_monster_orc_orc_warlock_cast_skeleton = nullptr;
XAsset* gTex_monster_orc_orc_warlock_swing = nullptr;
XAsset* gTex_monster_orc_orc_witch = nullptr;
XAsset* gTex_monster_orc_orc_witch_cast_skeleton = nullptr;
XAsset* gTex_monster_orc_orc_witch_swing = nullptr;
XAsset* gTex_monster_orc_spear_back = nullptr;
XAsset* gTex_monster_orc_spear_front = nullptr;
XAsset* gTex_monster_orc_spear_full = nullptr;
XAsset* gTex_monster_orc_teeth = nullptr;
XAsset* gTex_monster_orc_torso = nullptr;
// This file is named wizard_orc with the words the other way round from orc_witch and orc_warlock,
// so it sorts after torso. It has two numbered casts and a gethit, but no swing.
XAsset* gTex_monster_orc_wizard_orc = nullptr;
XAsset* gTex_monster_orc_wizard_orc_cast1 = nullptr;
XAsset* gTex_monster_orc_wizard_orc_cast2 = nullptr;
XAsset* gTex_monster_orc_wizard_orc_gethit = nullptr;
// A folder with just one flanim and one texture, both named after the folder. No part textures are
// bound for it.
XAsset* gFla_monster_punching_bag_punching_bag = nullptr;
XAsset* gTex_monster_punching_bag_punching_bag = nullptr;
// Skeleton arms are uneven. The right arm has lower_b, lower_f and upper, but the left has only
// upper. Both legs have all three. Shared code that reads arms and legs the same way must allow
// for the two left lower arm pieces not existing here.
XAsset* gTex_monster_skeleton_skel_arm_l_upper = nullptr;
XAsset* gTex_monster_skeleton_skel_arm_r_lower_b = nullptr;
XAsset* gTex_monster_skeleton_skel_arm_r_lower_f = nullptr;
XAsset* gTex_monster_skeleton_skel_arm_r_upper = nullptr;
// The bow is made of separate parts: arrow, end, handle, hinge and string. The arrow here is a
// different file from gTex_arrow, so a change to one doesn't show on the other.
XAsset* gTex_monster_skeleton_skel_bow_arrow = nullptr;
XAsset* gTex_monster_skeleton_skel_bow_end = nullptr;
XAsset* gTex_monster_skeleton_skel_bow_handle = nullptr;
XAsset* gTex_monster_skeleton_skel_bow_hinge = nullptr;
XAsset* gTex_monster_skeleton_skel_bow_string = nullptr;
XAsset* gTex_monster_skeleton_skel_brow = nullptr;
// Each skeleton eye has its own ball, pupil and shine, six textures in all. The king's eyes below
// share one shine, so his eyes use five.
XAsset* gTex_monster_skeleton_skel_eye_l_ball = nullptr;
XAsset* gTex_monster_skeleton_skel_eye_l_pupil = nullptr;
XAsset* gTex_monster_skeleton_skel_eye_l_shine = nullptr;
XAsset* gTex_monster_skeleton_skel_eye_r_ball = nullptr;
XAsset* gTex_monster_skeleton_skel_eye_r_pupil = nullptr;
XAsset* gTex_monster_skeleton_skel_eye_r_shine = nullptr;
XAsset* gTex_monster_skeleton_skel_foot_l = nullptr;
XAsset* gTex_monster_skeleton_skel_foot_r = nullptr;
XAsset* gTex_monster_skeleton_skel_hand_l = nullptr;
XAsset* gTex_monster_skeleton_skel_hand_r = nullptr;
XAsset* gTex_monster_skeleton_skel_head_lower = nullptr;
XAsset* gTex_monster_skeleton_skel_head_upper = nullptr;
XAsset* gTex_monster_skeleton_skel_leg_l_lower_b = nullptr;
XAsset* gTex_monster_skeleton_skel_leg_l_lower_f = nullptr;
XAsset* gTex_monster_skeleton_skel_leg_l_upper = nullptr;
XAsset* gTex_monster_skeleton_skel_leg_r_lower_b = nullptr;
XAsset* gTex_monster_skeleton_skel_leg_r_lower_f = nullptr;
XAsset* gTex_monster_skeleton_skel_leg_r_upper = nullptr;
// Three shield textures: plain, big and big2. The later gTex_monster_skeleton_skeleton_shield_item
// is a fourth file and begins with skeleton, not skel.
XAsset* gTex_monster_skeleton_skel_shield = nullptr;
XAsset* gTex_monster_skeleton_skel_shield_big = nullptr;
XAsset* gTex_monster_skeleton_skel_shield_big2 = nullptr;
XAsset* gTex_monster_skeleton_skel_tooth_lower = nullptr;
XAsset* gTex_monster_skeleton_skel_tooth_upper = nullptr;
XAsset* gTex_monster_skeleton_skel_torso = nullptr;
XAsset* gTex_monster_skeleton_skel_waist = nullptr;
XAsset* gTex_monster_skeleton_skel_weapon_top = nullptr;
// Files from here on say skeleton in full where the parts say skel. The flanim has a plain name,
// and the textures below add a pose or weapon.
XAsset* gFla_monster_skeleton_skeleton = nullptr;
XAsset* gTex_monster_skeleton_skeleton_attack = nullptr;
// Word order changes between these names: attack_shield and idle_shield_block, but shield_idle and
// shield_item. There is no attack_shield_idle or idle_shield handle, so look the exact name up
// instead of composing it.
XAsset* gTex_monster_skeleton_skeleton_attack_shield = nullptr;
XAsset* gTex_monster_skeleton_skeleton_attack_shield_block = nullptr;
// Three bow textures, drawn, idle and shot. They are whole files next to the separate skel_bow
// parts above, and neither set depends on the other in this table.
XAsset* gTex_monster_skeleton_skeleton_bow_drawn = nullptr;
XAsset* gTex_monster_skeleton_skeleton_bow_idle = nullptr;
XAsset* gTex_monster_skeleton_skeleton_bow_shot = nullptr;
XAsset* gTex_monster_skeleton_skeleton_idle = nullptr;
XAsset* gTex_monster_skeleton_skeleton_idle_shield_block = nullptr;
XAsset* gTex_monster_skeleton_skeleton_shield_idle = nullptr;
XAsset* gTex_monster_skeleton_skeleton_shield_item = nullptr;
// The king has lower_b, lower_f and upper for both arms, so he is complete where the ordinary
// skeleton lacks a left lower arm. Most of the other part names match if skel is replaced by
// skelking.
XAsset* gTex_monster_skeleton_skelking_arm_l_lower_b = nullptr;
XAsset* gTex_monster_skeleton_skelking_arm_l_lower_f = nullptr;
XAsset* gTex_monster_skeleton_skelking_arm_l_upper = nullptr;
XAsset* gTex_monster_skeleton_skelking_arm_r_lower_b = nullptr;
XAsset* gTex_monster_skeleton_skelking_arm_r_lower_f = nullptr;
XAsset* gTex_monster_skeleton_skelking_arm_r_upper = nullptr;
// The king has a left and a right brow, while the ordinary skeleton has one brow texture for both.
// Replacing skel by skelking in that name gives no valid handle.
XAsset* gTex_monster_skeleton_skelking_brow_l = nullptr;
XAsset* gTex_monster_skeleton_skelking_brow_r = nullptr;
XAsset* gTex_monster_skeleton_skelking_crown = nullptr;
XAsset* gTex_monster_skeleton_skelking_eye_l_ball = nullptr;
XAsset* gTex_monster_skeleton_skelking_eye_l_pupil = nullptr;
XAsset* gTex_monster_skeleton_skelking_eye_r_ball = nullptr;
XAsset* gTex_monster_skeleton_skelking_eye_r_pupil = nullptr;
XAsset* gTex_monster_skeleton_skelking_eye_shine = nullptr;
XAsset* gTex_monster_skeleton_skelking_foot_l = nullptr;
XAsset* gTex_monster_skeleton_skelking_foot_r = nullptr;
XAsset* gTex_monster_skeleton_skelking_hand_l = nullptr;
XAsset* gTex_monster_skeleton_skelking_hand_r = nullptr;
XAsset* gTex_monster_skeleton_skelking_head_lower = nullptr;
XAsset* gTex_monster_skeleton_skelking_head_upper = nullptr;
XAsset* gTex_monster_skeleton_skelking_leg_l_lower_b = nullptr;
XAsset* gTex_monster_skeleton_skelking_leg_l_lower_f = nullptr;
XAsset* gTex_monster_skeleton_skelking_leg_l_upper = nullptr;
XAsset* gTex_monster_skeleton_skelking_leg_r_lower_b = nullptr;
XAsset* gTex_monster_skeleton_skelking_leg_r_lower_f = nullptr;
XAsset* gTex_monster_skeleton_skelking_leg_r_upper = nullptr;
// The lower tooth has three versions, plain, fang and gold, and the upper tooth only one. The two
// jaws can't be given matching special teeth from these handles.
XAsset* gTex_monster_skeleton_skelking_tooth_lower = nullptr;
XAsset* gTex_monster_skeleton_skelking_tooth_lower_fang = nullptr;
XAsset* gTex_monster_skeleton_skelking_tooth_lower_gold = nullptr;
XAsset* gTex_monster_skeleton_skelking_tooth_upper = nullptr;
XAsset* gTex_monster_skeleton_skelking_torso = nullptr;
XAsset* gTex_monster_skeleton_skelking_waist = nullptr;
// The king's weapon is in a lower and an upper piece. The ordinary skeleton has a single
// weapon_top texture, so weapon drawing can't be shared by name.
XAsset* gTex_monster_skeleton_skelking_weapon_lower = nullptr;
XAsset* gTex_monster_skeleton_skelking_weapon_upper = nullptr;
// A file of the same name exists at the top of res as gTex_summon_smoke. Both are textures and
// both are bound, so check which one an effect is meant to use before removing either.
XAsset* gTex_monster_skeleton_summon_smoke = nullptr;
// This folder has textures only: an effect, an idle and a swing. There is no flanim to animate it,
// unlike most monster folders.
XAsset* gTex_monster_snakedeusa_gaze_effect = nullptr;
XAsset* gTex_monster_snakedeusa_snakedeusa_idle = nullptr;
XAsset* gTex_monster_snakedeusa_snakedeusa_swing = nullptr;
// Textures, particles and a flanim are mixed in this folder. eye_laser is the particle and
// eye_laser_beam the texture, and no texture is called just eye_laser.
XAsset* gTex_monster_star_wubbet_dot_projectile = nullptr;
XAsset* gPrt_monster_star_wubbet_eye_dot = nullptr;
XAsset* gPrt_monster_star_wubbet_eye_laser = nullptr;
XAsset* gTex_monster_star_wubbet_eye_laser_beam = nullptr;
XAsset* gFla_monster_star_wubbet_star_wubbet = nullptr;
// The whole figure is this texture, and base, eye and eye_closed are further files. The closed eye
// is a replacement for the eye texture, with its own handle.
XAsset* gTex_monster_star_wubbet_star_wubbet = nullptr;
XAsset* gTex_monster_star_wubbet_star_wubbet_base = nullptr;
XAsset* gTex_monster_star_wubbet_star_wubbet_eye = nullptr;
XAsset* gTex_monster_star_wubbet_star_wubbet_eye_closed = nullptr;
// Files with hyphens come first in this folder: "swalligator-arm-f-bottom.texture". Only the f arm
// has textures, though feet, hands and legs have both b and f.
XAsset* gTex_monster_swalligator_swalligator_arm_f_bottom = nullptr;
XAsset* gTex_monster_swalligator_swalligator_arm_f_top = nullptr;
XAsset* gTex_monster_swalligator_swalligator_eye_ball = nullptr;
// There are two lids, eye_lid and eye_lid2. As with several other pairs in this list, the first
// has no number, so there is no eye_lid1.
XAsset* gTex_monster_swalligator_swalligator_eye_lid = nullptr;
XAsset* gTex_monster_swalligator_swalligator_eye_lid2 = nullptr;
XAsset* gTex_monster_swalligator_swalligator_eye_pupil = nullptr;
XAsset* gTex_monster_swalligator_swalligator_eye_shine = nullptr;
XAsset* gTex_monster_swalligator_swalligator_foot_b = nullptr;
XAsset* gTex_monster_swalligator_swalligator_foot_f = nullptr;
XAsset* gTex_monster_swalligator_swalligator_hand_b = nullptr;
XAsset* gTex_monster_swalligator_swalligator_hand_f = nullptr;
// The suffixes differ between the jaws: head_bottom has b and t, but head_top has b and f. Code
// that builds one name from the other will ask for a head_bottom_f that doesn't exist.
XAsset* gTex_monster_swalligator_swalligator_head_bottom_b = nullptr;
XAsset* gTex_monster_swalligator_swalligator_head_bottom_t = nullptr;
XAsset* gTex_monster_swalligator_swalligator_head_top_b = nullptr;
XAsset* gTex_monster_swalligator_swalligator_head_top_f = nullptr;
XAsset* gTex_monster_swalligator_swalligator_leg_b_bottom = nullptr;
XAsset* gTex_monster_swalligator_swalligator_leg_b_top = nullptr;
XAsset* gTex_monster_swalligator_swalligator_leg_f_bottom = nullptr;
XAsset* gTex_monster_swalligator_swalligator_leg_f_top = nullptr;
// The fat version is listed before the plain one because the paths are "neck-fat.texture" and
// "neck.texture", and '-' sorts before '.'. The torso pair is reversed for the same reason. Neck
// and torso are the only parts with a fat version.
XAsset* gTex_monster_swalligator_swalligator_neck_fat = nullptr;
XAsset* gTex_monster_swalligator_swalligator_neck = nullptr;
XAsset* gTex_monster_swalligator_swalligator_tail01 = nullptr;
XAsset* gTex_monster_swalligator_swalligator_tail02 = nullptr;
XAsset* gTex_monster_swalligator_swalligator_tail03 = nullptr;
XAsset* gTex_monster_swalligator_swalligator_tail04 = nullptr;
XAsset* gTex_monster_swalligator_swalligator_tail05 = nullptr;
// Five tongue textures from hyphenated files. Two of them end in shoes, contact and half_rolled,
// and the others don't, so the sequence can't be chosen by one suffix rule.
XAsset* gTex_monster_swalligator_swalligator_tongue_coiled = nullptr;
XAsset* gTex_monster_swalligator_swalligator_tongue_contact_shoes = nullptr;
XAsset* gTex_monster_swalligator_swalligator_tongue_extended = nullptr;
XAsset* gTex_monster_swalligator_swalligator_tongue_half_rolled_shoes = nullptr;
XAsset* gTex_monster_swalligator_swalligator_tongue_half_unrolled = nullptr;
XAsset* gTex_monster_swalligator_swalligator_torso_fat = nullptr;
XAsset* gTex_monster_swalligator_swalligator_torso = nullptr;
// The flanim splits the folder's two naming styles: hyphenated files above it, underscored files
// below. The dot of ".flanim" sorts between the two characters.
XAsset* gFla_monster_swalligator_swalligator = nullptr;
XAsset* gTex_monster_swalligator_swalligator_dead = nullptr;
XAsset* gTex_monster_swalligator_swalligator_full = nullptr;
XAsset* gTex_monster_swalligator_swalligator_idle = nullptr;
// The path here is "swalligator_tongue" with an underscore, while the five above use hyphens. A
// hyphenated "swalligator-tongue.texture" would produce the same handle name and a duplicate
// definition.
XAsset* gTex_monster_swalligator_swalligator_tongue = nullptr;
// Turtle parts, like the orc's, have no monster name in the file, so only the folder part of the
// handle says whose arm this is. Both arms are complete here, with hand, lower and upper.
XAsset* gTex_monster_turtle_arm_l_hand = nullptr;
XAsset* gTex_monster_turtle_arm_l_lower = nullptr;
XAsset* gTex_monster_turtle_arm_l_upper = nullptr;
XAsset* gTex_monster_turtle_arm_r_hand = nullptr;
XAsset* gTex_monster_turtle_arm_r_lower = nullptr;
XAsset* gTex_monster_turtle_arm_r_upper = nullptr;
// Three body textures: plain, body_back and body_f. The layer words are mixed, one written out and
// one as a letter, so there is no body_front or body_b.
XAsset* gTex_monster_turtle_body = nullptr;
XAsset* gTex_monster_turtle_body_back = nullptr;
XAsset* gTex_monster_turtle_body_f = nullptr;
// Eye parts are not split by side. There is one each of ball, pupil and shine, and the lids have
// an open and a closed version to switch between.
XAsset* gTex_monster_turtle_eyes_ball = nullptr;
XAsset* gTex_monster_turtle_eyes_eyelids_closed = nullptr;
XAsset* gTex_monster_turtle_eyes_eyelids_open = nullptr;
XAsset* gTex_monster_turtle_eyes_pupil = nullptr;
XAsset* gTex_monster_turtle_eyes_shine = nullptr;
// The lily pad and its shadow are two textures, so the shadow has to be drawn and moved as a
// separate image.
XAsset* gTex_monster_turtle_head_lilypad = nullptr;
XAsset* gTex_monster_turtle_head_lilypad_shadow = nullptr;
XAsset* gTex_monster_turtle_head_lower = nullptr;
XAsset* gTex_monster_turtle_head_upper = nullptr;
XAsset* gTex_monster_turtle_leg_l_lower = nullptr;
XAsset* gTex_monster_turtle_leg_l_upper = nullptr;
XAsset* gTex_monster_turtle_leg_r_lower = nullptr;
XAsset* gTex_monster_turtle_leg_r_upper = nullptr;
XAsset* gTex_monster_turtle_neck = nullptr;
XAsset* gFla_monster_turtle_turtle = nullptr;
// "res/monster/wizard.texture" is beside the wizard folder, and gTex_monster_wizard_wizard is the
// file of the same name inside it. Leaving off the second wizard still compiles and gives the
// other texture.
XAsset* gTex_monster_wizard = nullptr;
// Green and red are whole textures with the colour in front: green_wizard, red_wizard. The body,
// hat, hat_back and head parts exist in one version only.
XAsset* gTex_monster_wizard_green_wizard = nullptr;
XAsset* gTex_monster_wizard_red_wizard = nullptr;
XAsset* gFla_monster_wizard_wizard = nullptr;
XAsset* gTex_monster_wizard_wizard = nullptr;
XAsset* gTex_monster_wizard_wizard_body = nullptr;
XAsset* gTex_monster_wizard_wizard_hat = nullptr;
XAsset* gTex_monster_wizard_wizard_hat_back = nullptr;
XAsset* gTex_monster_wizard_wizard_head = nullptr;
XAsset* gTex_move_arrow = nullptr;
// Music file names contain spaces and hyphens, "abandoned village-short.sound", and both become
// underscores. The type is the same ASSET_TYPE_SOUND as for effects, so nothing in the handle but
// the word music sets these apart.
XAsset* gSnd_music_abandoned_village_short = nullptr;
XAsset* gSnd_music_bard_in_the_valley = nullptr;
XAsset* gSnd_music_fantasy_victory = nullptr;
// The double underscore comes from two characters in a row, the comma and the space in "hunt,
// fight and flee.sound". Each character is replaced by itself, with no merging of repeats.
XAsset* gSnd_music_hunt__fight_and_flee = nullptr;
XAsset* gSnd_music_in_the_halls_of_the_dead_short = nullptr;
XAsset* gSnd_music_kings_market_at_noon = nullptr;
XAsset* gSnd_music_victory_and_peace_short = nullptr;
XAsset* gTex_new_gorb = nullptr;
XAsset* gTex_new_label = nullptr;
// There is no plain ogre texture among these. The name always includes the 2, and
// gTex_bossimage_ogre is a separate picture. Three swings exist: hi, plain and weak.
XAsset* gTex_ogre_2 = nullptr;
XAsset* gTex_ogre_2_hi_swing = nullptr;
XAsset* gTex_ogre_2_swing = nullptr;
XAsset* gTex_ogre_2_weak_swing = nullptr;
// The three states chill, fire and shock each have this general texture and a sword version, such
// as gTex_sword_onchill. The sound is spelled on_fire, with an underscore, and there is none named
// onchill or onshock.
XAsset* gTex_onchill = nullptr;
XAsset* gTex_onfire = nullptr;
XAsset* gTex_onshock = nullptr;
// In the particle folder a particle and a texture often share a stem, as here. ".particle" sorts
// before ".texture", so the gPrt handle comes first. Starting an effect needs the gPrt one.
XAsset* gPrt_particle_barrel_breaking = nullptr;
XAsset* gTex_particle_barrel_breaking = nullptr;
// The candy stem differs between the two kinds: the texture is candy and the particle is
// candy_death. gTex_candy, without particle, is another file at the top of res.
XAsset* gTex_particle_candy = nullptr;
XAsset* gPrt_particle_candy_death = nullptr;
XAsset* gPrt_particle_cloud_shadows = nullptr;
// The texture's stem doesn't match the cloud_shadows particle above it, so the two can't be found
// from each other by changing the prefix. The spelling silohettes is the path's and must be typed
// that way.
XAsset* gTex_particle_cloud_silohettes = nullptr;
// Seven particles begin with confetti, but there is only one confetti texture. The variants differ
// by suffix: circle_down, circle_up, death, gorb_pickup, hanger and wind.
XAsset* gPrt_particle_confetti = nullptr;
XAsset* gTex_particle_confetti = nullptr;
XAsset* gPrt_particle_confetti_circle_down = nullptr;
XAsset* gPrt_particle_confetti_circle_up = nullptr;
XAsset* gPrt_particle_confetti_death = nullptr;
XAsset* gPrt_particle_confetti_gorb_pickup = nullptr;
XAsset* gPrt_particle_confetti_hanger = nullptr;
XAsset* gPrt_particle_confetti_wind = nullptr;
XAsset* gPrt_particle_fireball_spawn = nullptr;
// Firefly has all three of flanim, particle and texture. It is the only stem in the list with that
// combination, so look closely at the prefix when using it.
XAsset* gFla_particle_firefly = nullptr;
XAsset* gPrt_particle_firefly = nullptr;
XAsset* gTex_particle_firefly = nullptr;
// Four particles, plain, 2, overlay and underlay, are mixed with four textures, cloud, line,
// spikes and spot. No texture has a particle's exact stem here, so changing the prefix on any of
// them gives an unknown name.
XAsset* gPrt_particle_hammer_smash = nullptr;
XAsset* gPrt_particle_hammer_smash2 = nullptr;
XAsset* gTex_particle_hammer_smash_cloud = nullptr;
XAsset* gTex_particle_hammer_smash_line = nullptr;
XAsset* gPrt_particle_hammer_smash_overlay = nullptr;
XAsset* gTex_particle_hammer_smash_spikes = nullptr;
XAsset* gTex_particle_hammer_smash_spot = nullptr;
XAsset* gPrt_particle_hammer_smash_underlay = nullptr;
XAsset* gPrt_particle_heal = nullptr;
XAsset* gTex_particle_heal_cross = nullptr;
// The small variant puts its suffix in a different place for each kind: the particle is
// impact_small and the texture is impact_effect_small.
XAsset* gPrt_particle_impact = nullptr;
XAsset* gTex_particle_impact_effect = nullptr;
XAsset* gTex_particle_impact_effect_small = nullptr;
XAsset* gPrt_particle_impact_small = nullptr;
// Two leaf particles, attack and wind, and one texture called leaves. The monster and woods leaf
// textures are separate files in other folders.
XAsset* gPrt_particle_leaf_attack = nullptr;
XAsset* gPrt_particle_leaf_wind = nullptr;
XAsset* gTex_particle_leaves = nullptr;
XAsset* gPrt_particle_life_steal = nullptr;
// Lost armor and lost health each have a particle and a texture with the same stem, so the two can
// be handled by one piece of code that switches both handles together.
XAsset* gPrt_particle_lost_armor_square = nullptr;
XAsset* gTex_particle_lost_armor_square = nullptr;
XAsset* gPrt_particle_lost_health_square = nullptr;
XAsset* gTex_particle_lost_health_square = nullptr;
XAsset* gPrt_particle_minimap_dot = nullptr;
XAsset* gPrt_particle_pedestal_poof = nullptr;
XAsset* gTex_particle_pedestal_poof_cloud = nullptr;
// One pickup particle and three textures, ray, ring and star. gPrt_particle_confetti_gorb_pickup
// is a separate effect under the confetti names.
XAsset* gPrt_particle_pickup = nullptr;
XAsset* gTex_particle_pickup_ray = nullptr;
XAsset* gTex_particle_pickup_ring = nullptr;
XAsset* gTex_particle_pickup_star = nullptr;
XAsset* gPrt_particle_poweredup = nullptr;
XAsset* gTex_particle_poweredup_base = nullptr;
XAsset* gTex_particle_poweredup_sparks = nullptr;
// This is for armor only, with no particle of the same kind for health and no texture with this
// stem. The spelling retsore is the one in the path, so a search for "restore" won't find it.
XAsset* gPrt_particle_retsore_armor_square = nullptr;
// These two are ordinary particle assets despite the name: they are looked up with
// ASSET_TYPE_PARTICLE like the rest, and no texture shares their stem.
XAsset* gPrt_particle_screen_shake = nullptr;
XAsset* gPrt_particle_screen_shake_slash = nullptr;
XAsset* gPrt_particle_shatter = nullptr;
XAsset* gPrt_particle_shine_ring = nullptr;
XAsset* gTex_particle_shine_ring = nullptr;
// The path has a space, "tap reticle.particle". Its handle can't be told apart from one made from
// "tap_reticle.particle", and a lookup with the underscore would use a different string from the
// table's.
XAsset* gPrt_particle_tap_reticle = nullptr;
// The torch particle has two textures beside it, flame and flare. The torch object itself is
// gTex_doodad_torch in another folder.
XAsset* gPrt_particle_torch = nullptr;
XAsset* gTex_particle_torch_flame = nullptr;
XAsset* gTex_particle_torch_flare = nullptr;
XAsset* gTex_poison_drop = nullptr;
XAsset* gTex_poison_potion = nullptr;
XAsset* gTex_question_mark = nullptr;
// The path spells this recipie, and the handle repeats it letter for letter. Use that spelling in
// both code and searches.
XAsset* gTex_recipie_healing_potion = nullptr;
XAsset* gTex_red_arrow_minus = nullptr;
XAsset* gTex_red_overlay = nullptr;
// Two reticles, the first without a number. Neither has the particle folder's stem, so
// gPrt_particle_tap_reticle is not a counterpart of either.
XAsset* gTex_reticle = nullptr;
XAsset* gTex_reticle2 = nullptr;
XAsset* gTex_rubber_shield = nullptr;
// The icon and used textures each have a _small version, giving four. The small ones are separate
// art and not scaled at load by anything in this table.
XAsset* gTex_shield_button_icon = nullptr;
XAsset* gTex_shield_button_icon_small = nullptr;
XAsset* gTex_shield_button_used = nullptr;
XAsset* gTex_shield_button_used_small = nullptr;
XAsset* gTex_shield_charge_full_token = nullptr;
XAsset* gTex_shield_charge_token = nullptr;
// One of three particles kept at the top of res, with gPrt_arrow_into_shield and
// gPrt_spear_into_shield. A search of the particle folder or the gPrt_particle_ prefix won't show
// them.
XAsset* gPrt_shield_drop = nullptr;
XAsset* gTex_shield_orc_shield = nullptr;
XAsset* gTex_shop_sold = nullptr;
// The slash charge tokens mirror the shield charge tokens, with a full and an ordinary one.
// Replacing shield by slash in either name gives a valid handle.
XAsset* gTex_slash_charge_full_token = nullptr;
XAsset* gTex_slash_charge_token = nullptr;
XAsset* gTex_slash_effect = nullptr;
// As with the ogre, the number is always part of the name and there is no plain snake texture.
XAsset* gTex_snake2 = nullptr;
XAsset* gTex_snake2_swing = nullptr;
// The folder is "sound_new/", so each effect handle carries both gSnd_ and sound_new_. Music
// handles share the gSnd_ prefix, so filter on the folder part to get effects alone.
XAsset* gSnd_sound_new_arrow_reflect = nullptr;
XAsset* gSnd_sound_new_bat_got_hit = nullptr;
XAsset* gSnd_sound_new_bat_guy_angry = nullptr;
XAsset* gSnd_sound_new_bow_shoot = nullptr;
XAsset* gSnd_sound_new_button_click = nullptr;
// The landing sounds are split between two naming groups. Candy and coin are plain, while diamond
// and mana are gorb_diamond_land and gorb_mana_land. There is also a general gorb_land.
XAsset* gSnd_sound_new_candy_land = nullptr;
XAsset* gSnd_sound_new_chest_open = nullptr;
XAsset* gSnd_sound_new_coin_bank = nullptr;
XAsset* gSnd_sound_new_coin_land = nullptr;
XAsset* gSnd_sound_new_crate_breaking = nullptr;
// Three dragon sounds: fire_shot, its impact, and fireball. The last one is separate from
// fireball_loop and fireball_throw, which have no dragon in the name.
XAsset* gSnd_sound_new_dragon_fire_shot = nullptr;
XAsset* gSnd_sound_new_dragon_fire_shot_impact = nullptr;
XAsset* gSnd_sound_new_dragon_fireball = nullptr;
XAsset* gSnd_sound_new_enemy_axe_swing = nullptr;
XAsset* gSnd_sound_new_enemy_got_hit_slash = nullptr;
XAsset* gSnd_sound_new_enemy_lightning_strike = nullptr;
XAsset* gSnd_sound_new_enemy_lightning_throw = nullptr;
XAsset* gSnd_sound_new_enemy_witch_summon = nullptr;
// The name says loop, but nothing in the row does. The table holds only path, type and handle, so
// whether a sound repeats must be decided elsewhere.
XAsset* gSnd_sound_new_fireball_loop = nullptr;
XAsset* gSnd_sound_new_fireball_throw = nullptr;
// One unnumbered footstep and four numbered ones, 01 to 04. This handle is a file in its own
// right, so code that picks among the numbered ones should not count it as number 0 by accident.
XAsset* gSnd_sound_new_footstep_grass = nullptr;
XAsset* gSnd_sound_new_footstep_grass_01 = nullptr;
XAsset* gSnd_sound_new_footstep_grass_02 = nullptr;
XAsset* gSnd_sound_new_footstep_grass_03 = nullptr;
XAsset* gSnd_sound_new_footstep_grass_04 = nullptr;
XAsset* gSnd_sound_new_freeze = nullptr;
// The gorb_ sounds are sorted by subject and then action: coin, diamond, fireberry, herb and mana
// each have a pickup. Coin has its landing sound outside this group, as gSnd_sound_new_coin_land.
XAsset* gSnd_sound_new_gorb_box_open = nullptr;
XAsset* gSnd_sound_new_gorb_coin_pickup = nullptr;
XAsset* gSnd_sound_new_gorb_diamond_land = nullptr;
XAsset* gSnd_sound_new_gorb_diamond_pickup = nullptr;
XAsset* gSnd_sound_new_gorb_fireberry_eat = nullptr;
XAsset* gSnd_sound_new_gorb_fireberry_pickup = nullptr;
XAsset* gSnd_sound_new_gorb_flippy = nullptr;
// There are two heal sounds, gorb_heal here and the plain gSnd_sound_new_heal. Both are valid
// wherever a sound handle is accepted.
XAsset* gSnd_sound_new_gorb_heal = nullptr;
XAsset* gSnd_sound_new_gorb_herb_pickup = nullptr;
XAsset* gSnd_sound_new_gorb_land = nullptr;
XAsset* gSnd_sound_new_gorb_mana_land = nullptr;
XAsset* gSnd_sound_new_gorb_mana_pickup = nullptr;
XAsset* gSnd_sound_new_gorb_pickup_item = nullptr;
XAsset* gSnd_sound_new_gorb_power_up_pickup = nullptr;
XAsset* gSnd_sound_new_gorb_vase_break = nullptr;
XAsset* gSnd_sound_new_heal = nullptr;
// The missile has two sounds, explosion and launch, and one texture, gTex_missile. No particle
// handle carries the missile name.
XAsset* gSnd_sound_new_missile_explosion = nullptr;
XAsset* gSnd_sound_new_missile_launch = nullptr;
// Filed as an effect in "sound_new/", although the file name begins with music. It is not among
// the gSnd_music_ handles.
XAsset* gSnd_sound_new_music_trumpet_charge = nullptr;
XAsset* gSnd_sound_new_on_fire = nullptr;
XAsset* gSnd_sound_new_player_bat_slash = nullptr;
XAsset* gSnd_sound_new_player_call_horse = nullptr;
// Like the grass footsteps, an unnumbered file plus a numbered run, here 01 to 03. The run is one
// shorter than the footsteps, so a shared random range would go past the end.
XAsset* gSnd_sound_new_player_got_hit = nullptr;
XAsset* gSnd_sound_new_player_got_hit_01 = nullptr;
XAsset* gSnd_sound_new_player_got_hit_02 = nullptr;
XAsset* gSnd_sound_new_player_got_hit_03 = nullptr;
XAsset* gSnd_sound_new_player_hammer_hit = nullptr;
// Only the numbered lifts exist, with no plain player_hammer_lift. Code that falls back to the
// unnumbered sound, as it can for got_hit or sword_contact, has no handle to use here.
XAsset* gSnd_sound_new_player_hammer_lift_01 = nullptr;
XAsset* gSnd_sound_new_player_hammer_lift_02 = nullptr;
XAsset* gSnd_sound_new_player_hammer_lift_03 = nullptr;
// The pair is end and start, in alphabetical order and not in the order they would be played.
// Don't read the listing as a sequence.
XAsset* gSnd_sound_new_player_lowhealth_end = nullptr;
XAsset* gSnd_sound_new_player_lowhealth_start = nullptr;
XAsset* gSnd_sound_new_player_ouch = nullptr;
XAsset* gSnd_sound_new_player_ouch_big = nullptr;
XAsset* gSnd_sound_new_player_punch = nullptr;
XAsset* gSnd_sound_new_player_shield_raise = nullptr;
// An unnumbered contact sound plus 01 to 03, the same shape as player_got_hit, so those two can
// share one selection routine. Slash and swing below have a single file each.
XAsset* gSnd_sound_new_player_sword_contact = nullptr;
XAsset* gSnd_sound_new_player_sword_contact_01 = nullptr;
XAsset* gSnd_sound_new_player_sword_contact_02 = nullptr;
XAsset* gSnd_sound_new_player_sword_contact_03 = nullptr;
XAsset* gSnd_sound_new_player_sword_slash = nullptr;
XAsset* gSnd_sound_new_player_sword_swing = nullptr;
// Three metal hits, big, slash and small. Two name a size and one names a kind of blow, so a
// choice based on damage size alone never reaches slash.
XAsset* gSnd_sound_new_shield_metal_hit_big = nullptr;
XAsset* gSnd_sound_new_shield_metal_hit_slash = nullptr;
XAsset* gSnd_sound_new_shield_metal_hit_small = nullptr;
// The sounds spell this monster swallowgator, while its textures and flanim use swalligator. A
// search for one spelling misses the other, which matters when renaming or removing the monster.
XAsset* gSnd_sound_new_swallowgator_attack = nullptr;
XAsset* gSnd_sound_new_swallowgator_death = nullptr;
XAsset* gSnd_sound_new_unlock = nullptr;
XAsset* gSnd_sound_new_vacuum = nullptr;
// The top-level spear, separate from the orc folder's spear_back, spear_front and spear_full. The
// poisoned version is a second texture, and arrows have a fire version instead.
XAsset* gTex_spear = nullptr;
XAsset* gPrt_spear_into_shield = nullptr;
XAsset* gTex_spear_poisoned = nullptr;
XAsset* gTex_stun_overlay = nullptr;
XAsset* gTex_summon_smoke = nullptr;
// The sword versions of chill, fire and shock. All three exist, so a state can be mapped to the
// general and the sword texture with the same switch.
XAsset* gTex_sword_onchill = nullptr;
XAsset* gTex_sword_onfire = nullptr;
XAsset* gTex_sword_onshock = nullptr;
XAsset* gTex_titlescreen = nullptr;
// The ui folder has its own tooltip_box and a tooltip_box_no_shadow. This top-level file is a
// third box, and it has no version without a shadow.
XAsset* gTex_tooltip_box = nullptr;
// The ui arrows are right, up, split_down and split_up. There is no plain left or down, so those
// directions need rotation or a handle from another folder.
XAsset* gTex_ui_arrow_right = nullptr;
XAsset* gTex_ui_arrow_split_down = nullptr;
XAsset* gTex_ui_arrow_split_up = nullptr;
XAsset* gTex_ui_arrow_up = nullptr;
XAsset* gTex_ui_asterisk = nullptr;
// Empty and full bags each have closed, flap and open, so six handles cover every combination. The
// flap is its own texture and has to be chosen to match the bag's contents.
XAsset* gTex_ui_bag_empty_closed = nullptr;
XAsset* gTex_ui_bag_empty_flap = nullptr;
XAsset* gTex_ui_bag_empty_open = nullptr;
XAsset* gTex_ui_bag_full_closed = nullptr;
XAsset* gTex_ui_bag_full_flap = nullptr;
XAsset* gTex_ui_bag_full_open = nullptr;
XAsset* gTex_ui_bag_icon = nullptr;
XAsset* gTex_ui_bottom_bar = nullptr;
XAsset* gTex_ui_buff_armor_decreased = nullptr;
XAsset* gTex_ui_building_shop = nullptr;
XAsset* gTex_ui_candy_cost = nullptr;
// The center button has normal, over, refresh and shine. The hammer and yellow buttons have the
// same four, so those four states can share code. Hammer adds charge and charge_shine, and yellow
// adds cost.
XAsset* gTex_ui_center_button_normal = nullptr;
XAsset* gTex_ui_center_button_over = nullptr;
XAsset* gTex_ui_center_button_refresh = nullptr;
XAsset* gTex_ui_center_button_shine = nullptr;
// The small bar is a separate pair of textures, and the suffix comes last: charge_bar_back_small.
// Mixing a small fill with a full-size back compiles, so keep the two halves together.
XAsset* gTex_ui_charge_bar_back = nullptr;
XAsset* gTex_ui_charge_bar_back_small = nullptr;
XAsset* gTex_ui_charge_bar_fill = nullptr;
XAsset* gTex_ui_charge_bar_fill_small = nullptr;
XAsset* gTex_ui_check = nullptr;
XAsset* gTex_ui_coming_soon = nullptr;
XAsset* gTex_ui_completed = nullptr;
// The dagger2_ names and the dagger_ names below are two sets with different parts. dagger2 has a
// ball, a power and a track, while dagger has a bar and a meter. The 2 doesn't mark a second
// version of the same files.
XAsset* gTex_ui_dagger2_ball = nullptr;
XAsset* gTex_ui_dagger2_power = nullptr;
XAsset* gTex_ui_dagger2_track = nullptr;
// The track has dark and green versions, each with a left and a right half, beside the single
// undivided track above. A coloured track therefore takes two handles where the plain one takes
// one.
XAsset* gTex_ui_dagger2_track_dark_left = nullptr;
XAsset* gTex_ui_dagger2_track_dark_right = nullptr;
XAsset* gTex_ui_dagger2_track_green_left = nullptr;
XAsset* gTex_ui_dagger2_track_green_right = nullptr;
XAsset* gTex_ui_dagger_bar = nullptr;
XAsset* gTex_ui_dagger_meter = nullptr;
XAsset* gTex_ui_dagger_meter_full = nullptr;
// The damage picture has a half version, but gTex_ui_heart_charsheet has none. Showing half values
// for hearts needs another texture.
XAsset* gTex_ui_damage_charsheet = nullptr;
XAsset* gTex_ui_damage_charsheet_half = nullptr;
XAsset* gTex_ui_danger = nullptr;
XAsset* gTex_ui_dragon_power_bar = nullptr;
XAsset* gTex_ui_exclamation = nullptr;
// Cost pictures exist for candy and fireberry, and as gTex_ui_yellow_button_cost for the button.
// The last is named by button and not by currency.
XAsset* gTex_ui_fireberry_cost = nullptr;
XAsset* gTex_ui_fireberry_on_meter = nullptr;
XAsset* gTex_ui_fireberry_spot = nullptr;
XAsset* gTex_ui_formation_selection = nullptr;
XAsset* gTex_ui_game_over = nullptr;
XAsset* gTex_ui_hammer_ball = nullptr;
// The shine comes in two forms here, charge_shine for the charged button and plain shine. They
// have to be matched to the button state being shown, since the handles are independent.
XAsset* gTex_ui_hammer_button_charge = nullptr;
XAsset* gTex_ui_hammer_button_charge_shine = nullptr;
XAsset* gTex_ui_hammer_button_normal = nullptr;
XAsset* gTex_ui_hammer_button_over = nullptr;
XAsset* gTex_ui_hammer_button_refresh = nullptr;
XAsset* gTex_ui_hammer_button_shine = nullptr;
XAsset* gTex_ui_hammer_icon = nullptr;
XAsset* gTex_ui_hammer_meter = nullptr;
XAsset* gTex_ui_heart_charsheet = nullptr;
// The box has removed and selection versions. gTex_ui_mission_item_box and gTex_ui_quest_item_box
// are other files that only end in the same words.
XAsset* gTex_ui_item_box = nullptr;
XAsset* gTex_ui_item_box_removed = nullptr;
XAsset* gTex_ui_item_box_selection = nullptr;
// Keep and sell each have a plain and an _over texture, so both marks can use the same hover
// logic.
XAsset* gTex_ui_item_marked_keep = nullptr;
XAsset* gTex_ui_item_marked_keep_over = nullptr;
XAsset* gTex_ui_item_marked_sell = nullptr;
XAsset* gTex_ui_item_marked_sell_over = nullptr;
XAsset* gTex_ui_kid_head_batter = nullptr;
XAsset* gTex_ui_kid_health_bar = nullptr;
XAsset* gTex_ui_mana_bank = nullptr;
// The mana bar has a back and a front. The resource bar further on has those two and a
// front_overcharge, so a shared bar class needs the third texture to be optional.
XAsset* gTex_ui_mana_bar_back = nullptr;
XAsset* gTex_ui_mana_bar_front = nullptr;
XAsset* gTex_ui_mana_potion_small = nullptr;
// These are files in "ui/" whose names begin with map_, not files in "map/". Castle, farm and tent
// exist in both places under the same words, and only the ui_ part of the handle tells them apart.
XAsset* gTex_ui_map_castle = nullptr;
XAsset* gTex_ui_map_complete = nullptr;
XAsset* gTex_ui_map_farm = nullptr;
XAsset* gTex_ui_map_magic_outline = nullptr;
XAsset* gTex_ui_map_tent = nullptr;
XAsset* gTex_ui_maps_icon = nullptr;
// The only flanim in the ui folder. There is no texture with the plain mission stem, only glow,
// icons and an item box.
XAsset* gFla_ui_mission = nullptr;
XAsset* gTex_ui_mission_glow = nullptr;
// Seven mission icons: bat, candy, diamond, heart, ogre, skeleton and wizard. A mission about
// anything else, such as an orc or a turtle, has no icon handle in this group.
XAsset* gTex_ui_mission_icon_bat = nullptr;
XAsset* gTex_ui_mission_icon_candy = nullptr;
XAsset* gTex_ui_mission_icon_diamond = nullptr;
XAsset* gTex_ui_mission_icon_heart = nullptr;
XAsset* gTex_ui_mission_icon_ogre = nullptr;
XAsset* gTex_ui_mission_icon_skeleton = nullptr;
XAsset* gTex_ui_mission_icon_wizard = nullptr;
XAsset* gTex_ui_mission_item_box = nullptr;
// The path spells this misson_box, so it falls after all the mission_ names and a search for
// "mission" doesn't find it. The handle must be typed with that spelling.
XAsset* gTex_ui_misson_box = nullptr;
XAsset* gTex_ui_move_arrows = nullptr;
XAsset* gTex_ui_move_back = nullptr;
// Orange has the normal state only. Code that asks for over, refresh or shine, as it can for the
// yellow button, has nothing to use for orange.
XAsset* gTex_ui_orange_button_normal = nullptr;
XAsset* gTex_ui_panel_box = nullptr;
XAsset* gTex_ui_quest_background = nullptr;
XAsset* gTex_ui_quest_complete = nullptr;
XAsset* gTex_ui_quest_dialog = nullptr;
XAsset* gTex_ui_quest_item_box = nullptr;
XAsset* gTex_ui_resource_bar_back = nullptr;
XAsset* gTex_ui_resource_bar_front = nullptr;
XAsset* gTex_ui_resource_bar_front_overcharge = nullptr;
XAsset* gTex_ui_run_away_button = nullptr;
// The scroll names mix general words with particular ones, all in one alphabetical run. The handle
// gives no sign of which kind a given entry is, so a list of scrolls should be written out by hand
// and not taken from the prefix.
XAsset* gTex_ui_scroll_back = nullptr;
XAsset* gTex_ui_scroll_charge = nullptr;
XAsset* gTex_ui_scroll_conjure_gold = nullptr;
XAsset* gTex_ui_scroll_fireball = nullptr;
XAsset* gTex_ui_scroll_heal = nullptr;
XAsset* gTex_ui_scroll_life_steal = nullptr;
XAsset* gTex_ui_scroll_over = nullptr;
XAsset* gTex_ui_scroll_refresh = nullptr;
XAsset* gTex_ui_scroll_sleeping = nullptr;
XAsset* gTex_ui_section_box = nullptr;
XAsset* gTex_ui_shield_icon = nullptr;
XAsset* gTex_ui_shopkeeper = nullptr;
XAsset* gTex_ui_slash_icon = nullptr;
XAsset* gTex_ui_spellbook = nullptr;
XAsset* gTex_ui_splash_at_start = nullptr;
XAsset* gTex_ui_splash_one_life = nullptr;
XAsset* gTex_ui_store_icon = nullptr;
// The tab button has over and selected versions, but no combined one for a selected tab under the
// pointer. tab_exclamation is a separate mark and not a button state.
XAsset* gTex_ui_tab_button = nullptr;
XAsset* gTex_ui_tab_button_over = nullptr;
XAsset* gTex_ui_tab_button_selected = nullptr;
XAsset* gTex_ui_tab_exclamation = nullptr;
// The tooltip pictures use words for amounts. Health has eigth, quarter, half and one, while armor
// has only one and extra. Alphabetical order puts eigth, half, one, quarter, so the listing is not
// in order of size.
XAsset* gTex_ui_tooltip_armor_extra = nullptr;
XAsset* gTex_ui_tooltip_armor_one = nullptr;
XAsset* gTex_ui_tooltip_box = nullptr;
XAsset* gTex_ui_tooltip_box_no_shadow = nullptr;
XAsset* gTex_ui_tooltip_candy = nullptr;
XAsset* gTex_ui_tooltip_health_eigth = nullptr;
XAsset* gTex_ui_tooltip_health_half = nullptr;
XAsset* gTex_ui_tooltip_health_one = nullptr;
XAsset* gTex_ui_tooltip_health_quarter = nullptr;
XAsset* gTex_ui_tooltip_mana_berry = nullptr;
// Two town backgrounds, the first without a number. gTex_map_place_town and
// gTex_world_map_icons_town are pictures in other folders, not versions of this.
XAsset* gTex_ui_town_background = nullptr;
XAsset* gTex_ui_town_background2 = nullptr;
XAsset* gTex_ui_unit_selection_circle = nullptr;
XAsset* gTex_ui_vacuum = nullptr;
// Black and yellow are two whole textures with the same stem, so a flashing warning would switch
// between two handles instead of tinting one.
XAsset* gTex_ui_watch_out_black = nullptr;
XAsset* gTex_ui_watch_out_yellow = nullptr;
XAsset* gTex_ui_wubbet_target = nullptr;
XAsset* gTex_ui_yellow_button_cost = nullptr;
XAsset* gTex_ui_yellow_button_normal = nullptr;
XAsset* gTex_ui_yellow_button_over = nullptr;
XAsset* gTex_ui_yellow_button_refresh = nullptr;
XAsset* gTex_ui_yellow_button_shine = nullptr;
// The vase has a closed and an open texture. The related sound is named gorb_vase_break, so
// searching for vase_open finds no sound.
XAsset* gTex_vase = nullptr;
XAsset* gTex_vase_open = nullptr;
XAsset* gTex_warning_icon = nullptr;
// The sizes are 1x, 2x, 3x and 5x, with no 4x, and only 1x and 3x have a _b version. A handle
// can't be picked by formatting a multiplier without handling those gaps.
XAsset* gTex_weapon_1x = nullptr;
XAsset* gTex_weapon_1x_b = nullptr;
XAsset* gTex_weapon_2x = nullptr;
XAsset* gTex_weapon_3x = nullptr;
XAsset* gTex_weapon_3x_b = nullptr;
XAsset* gTex_weapon_5x = nullptr;
// The world folder begins here. Much of it repeats subjects from the map folder under other names,
// for example place_town there and map_icons_town here, so check the folder before reusing a
// handle.
XAsset* gTex_world_background = nullptr;
XAsset* gTex_world_banner = nullptr;
XAsset* gTex_world_boss_swalligator = nullptr;
XAsset* gTex_world_boss_wizard = nullptr;
XAsset* gTex_world_castle = nullptr;
XAsset* gTex_world_cave = nullptr;
// Cave 1 has a full map and masks for rooms 2 to 9. There is no mask for room 1, so an index into
// the masks must start at 2, with room 2 as the first entry and room 9 as the eighth.
XAsset* gTex_world_cave1_full_map = nullptr;
XAsset* gTex_world_cave1_mask_room2 = nullptr;
XAsset* gTex_world_cave1_mask_room3 = nullptr;
XAsset* gTex_world_cave1_mask_room4 = nullptr;
XAsset* gTex_world_cave1_mask_room5 = nullptr;
XAsset* gTex_world_cave1_mask_room6 = nullptr;
XAsset* gTex_world_cave1_mask_room7 = nullptr;
XAsset* gTex_world_cave1_mask_room8 = nullptr;
XAsset* gTex_world_cave1_mask_room9 = nullptr;
// Cave 2 follows the same pattern with masks for rooms 2 and 3 only. Code shared with cave 1 needs
// a room limit for each cave, or it will look for masks that this cave doesn't have.
XAsset* gTex_world_cave2_full_map = nullptr;
XAsset* gTex_world_cave2_mask_room2 = nullptr;
XAsset* gTex_world_cave2_mask_room3 = nullptr;
// This is a file beside the cave1 and cave2 folders. Among the other world textures, dot and flag
// also have a _checked version, but castle doesn't.
XAsset* gTex_world_cave_checked = nullptr;
// The gold and grey world chests are separate from the entrance_chest pair with the same colours
// at the top of res.
XAsset* gTex_world_chest_gold = nullptr;
XAsset* gTex_world_chest_grey = nullptr;
// Dots have checked and chest versions, but there is no plain world dot. Plain dots are in the map
// folder, as gTex_map_dot_green and its neighbours.
XAsset* gTex_world_dot_checked = nullptr;
XAsset* gTex_world_dot_chest = nullptr;
XAsset* gTex_world_exclamation_point = nullptr;
// The flag has checked, chest and chest2. The second chest is a variant of the flag with a chest,
// and there is no second checked flag.
XAsset* gTex_world_flag_checked = nullptr;
XAsset* gTex_world_flag_chest = nullptr;
XAsset* gTex_world_flag_chest2 = nullptr;
XAsset* gTex_world_gravestone = nullptr;
XAsset* gTex_world_home_icon = nullptr;
// map_icon is a file stem here, with plain, completed and next versions. The handles after it
// start with map_icons_, from a folder of that name. One letter s separates the two groups.
XAsset* gTex_world_map_icon = nullptr;
XAsset* gTex_world_map_icon_completed = nullptr;
XAsset* gTex_world_map_icon_next = nullptr;
// This castle_dark has no completed version, while forest_castle_dark below has one. They are two
// files, so finishing the place shown by this icon can't be drawn by adding _completed to its
// name.
XAsset* gTex_world_map_icons_castle_dark = nullptr;
// Desert icons come in pairs with a finished version. Three use _completed, but the pyramid's is
// spelled desert_pyramid_complete, so a name formed by a fixed suffix fails for that one.
XAsset* gTex_world_map_icons_desert_castle = nullptr;
XAsset* gTex_world_map_icons_desert_castle_completed = nullptr;
XAsset* gTex_world_map_icons_desert_oasis = nullptr;
XAsset* gTex_world_map_icons_desert_oasis_completed = nullptr;
XAsset* gTex_world_map_icons_desert_pyramid = nullptr;
XAsset* gTex_world_map_icons_desert_pyramid_complete = nullptr;
XAsset* gTex_world_map_icons_desert_snakecave = nullptr;
XAsset* gTex_world_map_icons_desert_snakecave_completed = nullptr;
// The farmhouse says field and the orc tent says fields. Both have a _completed version. Copying
// the prefix from one to the other gives a name that doesn't exist.
XAsset* gTex_world_map_icons_field_farmhouse = nullptr;
XAsset* gTex_world_map_icons_field_farmhouse_completed = nullptr;
XAsset* gTex_world_map_icons_fields_orctent = nullptr;
XAsset* gTex_world_map_icons_fields_orctent_completed = nullptr;
XAsset* gTex_world_map_icons_forest_castle_dark = nullptr;
XAsset* gTex_world_map_icons_forest_castle_dark_completed = nullptr;
XAsset* gTex_world_map_icons_forest_mine = nullptr;
XAsset* gTex_world_map_icons_forest_mine_completed = nullptr;
// The file name itself begins with map_icon_world, inside the map_icons folder, which gives the
// long repeated handle. This icon and those after it, spider_pumpkin, town and the three undersea
// ones, have no completed version.
XAsset* gTex_world_map_icons_map_icon_world_serpentsands = nullptr;
XAsset* gTex_world_map_icons_spider_pumpkin = nullptr;
XAsset* gTex_world_map_icons_town = nullptr;
XAsset* gTex_world_map_icons_undersea_sunkencity = nullptr;
XAsset* gTex_world_map_icons_undersea_sunkenship = nullptr;
XAsset* gTex_world_map_icons_undersea_sunkenturtle = nullptr;
XAsset* gTex_world_new_adventure_sign = nullptr;
// The numbers don't line up between kinds. Textures exist for open and open2, and particles for
// open2 and open3. Only open2 has both, so the prefix can be swapped for that one alone.
XAsset* gTex_world_particle_open = nullptr;
XAsset* gPrt_world_particle_open2 = nullptr;
XAsset* gTex_world_particle_open2 = nullptr;
XAsset* gPrt_world_particle_open3 = nullptr;
XAsset* gTex_world_popup_back = nullptr;
XAsset* gTex_world_road = nullptr;
// The last handle from the res folder. What follows comes from sys, which sorts after res.
XAsset* gTex_zzz = nullptr;
// For these the folder name is kept: "sys/debugfont-0.texture" becomes gTex_sys_debugfont_0,
// whereas "res/" is dropped from other names. The sys_ part keeps them from clashing with a res
// file of the same name. The debug font has one numbered texture and no nooutline version.
XAsset* gTex_sys_debugfont_0 = nullptr;
XAsset* gFnt_sys_debugfont = nullptr;
// Two materials with no shader row of the same stem. Of the sys materials only sprite has a shader
// here, so code can't assume that each gMat_sys_ handle has a gShd_sys_ partner.
XAsset* gMat_sys_simplematerial = nullptr;
XAsset* gMat_sys_solidcolor = nullptr;
// The sprite material and shader share a stem and are told apart by prefix and by the type in the
// table. They are resolved separately, like the pairs in the effects folder.
XAsset* gMat_sys_sprite = nullptr;
XAsset* gShd_sys_sprite = nullptr;
XAsset* gTex_sys_white_pixel = nullptr;

// Each row holds the catalog path, the asset type and the address of the handle to fill. The 1339
// rows match the 1339 handles above, in the same order. GAME_ASSET_ROW_COUNT has to agree with
// them: one row too many won't compile, and one too few leaves a zeroed row at the end, whose null
// handle address the bind loop would write through. A handle without a row would simply stay null.
const GameAssetRow gGameAssetRows[GAME_ASSET_ROW_COUNT] = {
    {"res/arrow.texture", ASSET_TYPE_TEXTURE, &gTex_arrow},
    {"res/arrow2.texture", ASSET_TYPE_TEXTURE, &gTex_arrow2},
    {"res/arrow_fire.texture", ASSET_TYPE_TEXTURE, &gTex_arrow_fire},
    {"res/arrow_into_shield.particle", ASSET_TYPE_PARTICLE, &gPrt_arrow_into_shield},
    {"res/arrow_up.texture", ASSET_TYPE_TEXTURE, &gTex_arrow_up},
    {"res/available_in_store.texture", ASSET_TYPE_TEXTURE, &gTex_available_in_store},
    {"res/backgrounds/castle_background_boss.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_castle_background_boss},
    {"res/backgrounds/castle_background_new.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_castle_background_new},
    {"res/backgrounds/cave_background_boss.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_cave_background_boss},
    {"res/backgrounds/cave_background_new.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_cave_background_new},
    {"res/backgrounds/cave_background_scroll.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_cave_background_scroll},
    {"res/backgrounds/entrance_field_orctent.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_entrance_field_orctent},
    {"res/backgrounds/entrance_field_orctent_overlay.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_entrance_field_orctent_overlay},
    {"res/backgrounds/env_fields_orctent.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_env_fields_orctent},
    {"res/backgrounds/env_fields_orctent_scrolling.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_env_fields_orctent_scrolling},
    {"res/backgrounds/env_fields_scrolling.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_env_fields_scrolling},
    {"res/backgrounds/env_fields_scrolling_junction.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_env_fields_scrolling_junction},
    {"res/backgrounds/fields/back_hills.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_fields_back_hills},
    {"res/backgrounds/fields/behind_clouds.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_fields_behind_clouds},
    {"res/backgrounds/fields/front_bush_1.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_fields_front_bush_1},
    {"res/backgrounds/fields/front_bush_2.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_fields_front_bush_2},
    {"res/backgrounds/fields/front_bush_3.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_fields_front_bush_3},
    {"res/backgrounds/fields/front_bush_4.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_fields_front_bush_4},
    {"res/backgrounds/fields/front_clouds.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_fields_front_clouds},
    {"res/backgrounds/fields/road.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_fields_road},
    {"res/backgrounds/fields/shrub_underlay.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_fields_shrub_underlay},
    {"res/backgrounds/fields/sky.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_fields_sky},
    {"res/backgrounds/wheat_field/bggrass.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_wheat_field_bggrass},
    {"res/backgrounds/wheat_field/bggrass_skew.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_wheat_field_bggrass_skew},
    {"res/backgrounds/wheat_field/fbgfence.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_wheat_field_fbgfence},
    {"res/backgrounds/wheat_field/fbggrass1.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_wheat_field_fbggrass1},
    {"res/backgrounds/wheat_field/fbggrass2.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_wheat_field_fbggrass2},
    {"res/backgrounds/wheat_field/fbggrass3.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_wheat_field_fbggrass3},
    {"res/backgrounds/wheat_field/grassfg1.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_wheat_field_grassfg1},
    {"res/backgrounds/wheat_field/grassfg2.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_wheat_field_grassfg2},
    {"res/backgrounds/wheat_field/grassfg3.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_wheat_field_grassfg3},
    {"res/backgrounds/wheat_field/grassfg4.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_wheat_field_grassfg4},
    {"res/backgrounds/wheat_field/grassfg5.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_wheat_field_grassfg5},
    {"res/backgrounds/wheat_field/matte.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_wheat_field_matte},
    {"res/backgrounds/wheat_field/wheat_field.flanim", ASSET_TYPE_FLANIM, &gFla_backgrounds_wheat_field_wheat_field},
    {"res/backgrounds/woods/00-b1.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_00_b1},
    {"res/backgrounds/woods/00-b2.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_00_b2},
    {"res/backgrounds/woods/00-b3.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_00_b3},
    {"res/backgrounds/woods/00-b4.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_00_b4},
    {"res/backgrounds/woods/00_t1.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_00_t1},
    {"res/backgrounds/woods/00_t2.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_00_t2},
    {"res/backgrounds/woods/branch_1.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_branch_1},
    {"res/backgrounds/woods/branch_2.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_branch_2},
    {"res/backgrounds/woods/grass01_01.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_grass01_01},
    {"res/backgrounds/woods/grass01_02.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_grass01_02},
    {"res/backgrounds/woods/grass01_03.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_grass01_03},
    {"res/backgrounds/woods/grass01_04.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_grass01_04},
    {"res/backgrounds/woods/grass01_05.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_grass01_05},
    {"res/backgrounds/woods/leaf_b1.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_leaf_b1},
    {"res/backgrounds/woods/leaf_b2.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_leaf_b2},
    {"res/backgrounds/woods/leaf_b3.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_leaf_b3},
    {"res/backgrounds/woods/leaf_f1.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_leaf_f1},
    {"res/backgrounds/woods/leaf_f2.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_leaf_f2},
    {"res/backgrounds/woods/leaf_f3.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_leaf_f3},
    {"res/backgrounds/woods/leaf_f4.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_leaf_f4},
    {"res/backgrounds/woods/leaf_f5.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_leaf_f5},
    {"res/backgrounds/woods/leaf_m1.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_leaf_m1},
    {"res/backgrounds/woods/leaf_m2.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_leaf_m2},
    {"res/backgrounds/woods/log_01.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_log_01},
    {"res/backgrounds/woods/plant01_01.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_plant01_01},
    {"res/backgrounds/woods/plant02_01.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_plant02_01},
    {"res/backgrounds/woods/road.texture", ASSET_TYPE_TEXTURE, &gTex_backgrounds_woods_road},
    {"res/backgrounds/woods/woods.flanim", ASSET_TYPE_FLANIM, &gFla_backgrounds_woods_woods},
    {"res/barrel.texture", ASSET_TYPE_TEXTURE, &gTex_barrel},
    {"res/bossimage_axe_orc.texture", ASSET_TYPE_TEXTURE, &gTex_bossimage_axe_orc},
    {"res/bossimage_batmaster_with_bat.texture", ASSET_TYPE_TEXTURE, &gTex_bossimage_batmaster_with_bat},
    {"res/bossimage_batmaster_with_firebat.texture", ASSET_TYPE_TEXTURE, &gTex_bossimage_batmaster_with_firebat},
    {"res/bossimage_batmaster_with_icebat.texture", ASSET_TYPE_TEXTURE, &gTex_bossimage_batmaster_with_icebat},
    {"res/bossimage_bunny.texture", ASSET_TYPE_TEXTURE, &gTex_bossimage_bunny},
    {"res/bossimage_ogre.texture", ASSET_TYPE_TEXTURE, &gTex_bossimage_ogre},
    {"res/bossimage_orc_spear.texture", ASSET_TYPE_TEXTURE, &gTex_bossimage_orc_spear},
    {"res/bossimage_orc_witch.texture", ASSET_TYPE_TEXTURE, &gTex_bossimage_orc_witch},
    {"res/bossimage_skeleton_shield.texture", ASSET_TYPE_TEXTURE, &gTex_bossimage_skeleton_shield},
    {"res/bossimage_skelking.texture", ASSET_TYPE_TEXTURE, &gTex_bossimage_skelking},
    {"res/bossimage_wizard.texture", ASSET_TYPE_TEXTURE, &gTex_bossimage_wizard},
    {"res/candy.texture", ASSET_TYPE_TEXTURE, &gTex_candy},
    {"res/cauldron.texture", ASSET_TYPE_TEXTURE, &gTex_cauldron},
    {"res/charge_bar_back.texture", ASSET_TYPE_TEXTURE, &gTex_charge_bar_back},
    {"res/charge_bar_fill.texture", ASSET_TYPE_TEXTURE, &gTex_charge_bar_fill},
    {"res/chest.texture", ASSET_TYPE_TEXTURE, &gTex_chest},
    {"res/chest_gold.texture", ASSET_TYPE_TEXTURE, &gTex_chest_gold},
    {"res/chest_gold_open.texture", ASSET_TYPE_TEXTURE, &gTex_chest_gold_open},
    {"res/chest_open.texture", ASSET_TYPE_TEXTURE, &gTex_chest_open},
    {"res/cloud_platform.texture", ASSET_TYPE_TEXTURE, &gTex_cloud_platform},
    {"res/clutter_flower.texture", ASSET_TYPE_TEXTURE, &gTex_clutter_flower},
    {"res/clutter_mushroom.texture", ASSET_TYPE_TEXTURE, &gTex_clutter_mushroom},
    {"res/clutter_shadow.texture", ASSET_TYPE_TEXTURE, &gTex_clutter_shadow},
    {"res/coin_bank.texture", ASSET_TYPE_TEXTURE, &gTex_coin_bank},
    {"res/coin_gold.texture", ASSET_TYPE_TEXTURE, &gTex_coin_gold},
    {"res/credits.texture", ASSET_TYPE_TEXTURE, &gTex_credits},
    {"res/dart.texture", ASSET_TYPE_TEXTURE, &gTex_dart},
    {"res/dialog/editbox.texture", ASSET_TYPE_TEXTURE, &gTex_dialog_editbox},
    {"res/dialog/gold_button.texture", ASSET_TYPE_TEXTURE, &gTex_dialog_gold_button},
    {"res/dialog/gold_button_dark.texture", ASSET_TYPE_TEXTURE, &gTex_dialog_gold_button_dark},
    {"res/dialog/gold_button_down.texture", ASSET_TYPE_TEXTURE, &gTex_dialog_gold_button_down},
    {"res/dialog/gold_button_over.texture", ASSET_TYPE_TEXTURE, &gTex_dialog_gold_button_over},
    {"res/dialog/grey_button.texture", ASSET_TYPE_TEXTURE, &gTex_dialog_grey_button},
    {"res/dialog/grey_button_dark.texture", ASSET_TYPE_TEXTURE, &gTex_dialog_grey_button_dark},
    {"res/dialog/grey_button_over.texture", ASSET_TYPE_TEXTURE, &gTex_dialog_grey_button_over},
    {"res/dialog/red_dialog_back.texture", ASSET_TYPE_TEXTURE, &gTex_dialog_red_dialog_back},
    {"res/diamond.texture", ASSET_TYPE_TEXTURE, &gTex_diamond},
    {"res/doodad/choose_one_sign.texture", ASSET_TYPE_TEXTURE, &gTex_doodad_choose_one_sign},
    {"res/doodad/pedestal.texture", ASSET_TYPE_TEXTURE, &gTex_doodad_pedestal},
    {"res/doodad/torch.texture", ASSET_TYPE_TEXTURE, &gTex_doodad_torch},
    {"res/dragon_egg.texture", ASSET_TYPE_TEXTURE, &gTex_dragon_egg},
    {"res/effects/flash/explosion01-01.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_explosion01_01},
    {"res/effects/flash/explosion01-02.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_explosion01_02},
    {"res/effects/flash/explosion01-03.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_explosion01_03},
    {"res/effects/flash/explosion01-04.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_explosion01_04},
    {"res/effects/flash/explosion01-05.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_explosion01_05},
    {"res/effects/flash/explosion01-06.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_explosion01_06},
    {"res/effects/flash/explosion01-07.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_explosion01_07},
    {"res/effects/flash/explosion01-08.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_explosion01_08},
    {"res/effects/flash/explosion01-09.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_explosion01_09},
    {"res/effects/flash/explosion01-10.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_explosion01_10},
    {"res/effects/flash/explosion01-11.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_explosion01_11},
    {"res/effects/flash/explosions.flanim", ASSET_TYPE_FLANIM, &gFla_effects_flash_explosions},
    {"res/effects/flash/hit1-01.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_hit1_01},
    {"res/effects/flash/hit1-02.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_hit1_02},
    {"res/effects/flash/hit1-03-1.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_hit1_03_1},
    {"res/effects/flash/hit1-03-2.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_hit1_03_2},
    {"res/effects/flash/hit1-03-3.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_hit1_03_3},
    {"res/effects/flash/hit1-04-1.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_hit1_04_1},
    {"res/effects/flash/hit1-04-2.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_hit1_04_2},
    {"res/effects/flash/hit1-04-3.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_hit1_04_3},
    {"res/effects/flash/hit1-05-1.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_hit1_05_1},
    {"res/effects/flash/hit1-05-2.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_hit1_05_2},
    {"res/effects/flash/hit1-05-3.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_hit1_05_3},
    {"res/effects/flash/hit1-05-4.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_hit1_05_4},
    {"res/effects/flash/hit1-05-5.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_hit1_05_5},
    {"res/effects/flash/hit1-06-1.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_hit1_06_1},
    {"res/effects/flash/hit1-06-2.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_hit1_06_2},
    {"res/effects/flash/hit1-07-1.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_hit1_07_1},
    {"res/effects/flash/hit1-07-2.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_hit1_07_2},
    {"res/effects/flash/hit1-08-1.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_hit1_08_1},
    {"res/effects/flash/hit1-08-2.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_hit1_08_2},
    {"res/effects/flash/hit1-08-3.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_hit1_08_3},
    {"res/effects/flash/hit1-09.texture", ASSET_TYPE_TEXTURE, &gTex_effects_flash_hit1_09},
    {"res/effects/flash/hits.flanim", ASSET_TYPE_FLANIM, &gFla_effects_flash_hits},
    {"res/effects/project_shadow.material", ASSET_TYPE_MATERIAL, &gMat_effects_project_shadow},
    {"res/effects/pulse_border.material", ASSET_TYPE_MATERIAL, &gMat_effects_pulse_border},
    {"res/effects/pulse_border.shader", ASSET_TYPE_SHADER, &gShd_effects_pulse_border},
    {"res/effects/sdf_creation.material", ASSET_TYPE_MATERIAL, &gMat_effects_sdf_creation},
    {"res/effects/sdf_creation.shader", ASSET_TYPE_SHADER, &gShd_effects_sdf_creation},
    {"res/effects/sdf_horizontal.material", ASSET_TYPE_MATERIAL, &gMat_effects_sdf_horizontal},
    {"res/effects/sdf_horizontal.shader", ASSET_TYPE_SHADER, &gShd_effects_sdf_horizontal},
    {"res/effects/sdf_vertical.material", ASSET_TYPE_MATERIAL, &gMat_effects_sdf_vertical},
    {"res/effects/sdf_vertical.shader", ASSET_TYPE_SHADER, &gShd_effects_sdf_vertical},
    {"res/effects/sheen.material", ASSET_TYPE_MATERIAL, &gMat_effects_sheen},
    {"res/effects/sheen.shader", ASSET_TYPE_SHADER, &gShd_effects_sheen},
    {"res/effects/sheen.texture", ASSET_TYPE_TEXTURE, &gTex_effects_sheen},
    {"res/encounter/chest/chest.flanim", ASSET_TYPE_FLANIM, &gFla_encounter_chest_chest},
    {"res/encounter/chest/chest.texture", ASSET_TYPE_TEXTURE, &gTex_encounter_chest_chest},
    {"res/encounter/chest/chest_gold.flanim", ASSET_TYPE_FLANIM, &gFla_encounter_chest_chest_gold},
    {"res/encounter/chest/chest_gold.texture", ASSET_TYPE_TEXTURE, &gTex_encounter_chest_chest_gold},
    {"res/encounter/chest/chest_gold_open.texture", ASSET_TYPE_TEXTURE, &gTex_encounter_chest_chest_gold_open},
    {"res/encounter/chest/chest_open.texture", ASSET_TYPE_TEXTURE, &gTex_encounter_chest_chest_open},
    {"res/encounter/healing_well/healing_well.flanim", ASSET_TYPE_FLANIM, &gFla_encounter_healing_well_healing_well},
    {"res/encounter/healing_well/healing_well.texture", ASSET_TYPE_TEXTURE, &gTex_encounter_healing_well_healing_well},
    {"res/encounter/healing_well/healing_well_empty.texture", ASSET_TYPE_TEXTURE, &gTex_encounter_healing_well_healing_well_empty},
    {"res/energy_bar_back.texture", ASSET_TYPE_TEXTURE, &gTex_energy_bar_back},
    {"res/energy_bar_fill.texture", ASSET_TYPE_TEXTURE, &gTex_energy_bar_fill},
    {"res/entrance_chest_gold.texture", ASSET_TYPE_TEXTURE, &gTex_entrance_chest_gold},
    {"res/entrance_chest_grey.texture", ASSET_TYPE_TEXTURE, &gTex_entrance_chest_grey},
    {"res/fireball.texture", ASSET_TYPE_TEXTURE, &gTex_fireball},
    {"res/fireball_overlay.texture", ASSET_TYPE_TEXTURE, &gTex_fireball_overlay},
    {"res/fireberry.texture", ASSET_TYPE_TEXTURE, &gTex_fireberry},
    {"res/fireberry_3x.texture", ASSET_TYPE_TEXTURE, &gTex_fireberry_3x},
    {"res/font/almanac.font", ASSET_TYPE_FONT, &gFnt_font_almanac},
    {"res/font/button15-0.texture", ASSET_TYPE_TEXTURE, &gTex_font_button15_0},
    {"res/font/button15-1.texture", ASSET_TYPE_TEXTURE, &gTex_font_button15_1},
    {"res/font/button15.font", ASSET_TYPE_FONT, &gFnt_font_button15},
    {"res/font/button15nooutline.font", ASSET_TYPE_FONT, &gFnt_font_button15nooutline},
    {"res/font/copperplate20-0.texture", ASSET_TYPE_TEXTURE, &gTex_font_copperplate20_0},
    {"res/font/copperplate20-1.texture", ASSET_TYPE_TEXTURE, &gTex_font_copperplate20_1},
    {"res/font/copperplate20.font", ASSET_TYPE_FONT, &gFnt_font_copperplate20},
    {"res/font/copperplate20nooutline.font", ASSET_TYPE_FONT, &gFnt_font_copperplate20nooutline},
    {"res/font/empireofdirt36-0.texture", ASSET_TYPE_TEXTURE, &gTex_font_empireofdirt36_0},
    {"res/font/empireofdirt36-1.texture", ASSET_TYPE_TEXTURE, &gTex_font_empireofdirt36_1},
    {"res/font/empireofdirt36.font", ASSET_TYPE_FONT, &gFnt_font_empireofdirt36},
    {"res/font/empireofdirt36nooutline.font", ASSET_TYPE_FONT, &gFnt_font_empireofdirt36nooutline},
    {"res/font/empireofdirt44-0.texture", ASSET_TYPE_TEXTURE, &gTex_font_empireofdirt44_0},
    {"res/font/empireofdirt44-1.texture", ASSET_TYPE_TEXTURE, &gTex_font_empireofdirt44_1},
    {"res/font/empireofdirt44.font", ASSET_TYPE_FONT, &gFnt_font_empireofdirt44},
    {"res/font/empireofdirt44nooutline.font", ASSET_TYPE_FONT, &gFnt_font_empireofdirt44nooutline},
    {"res/font/flavor-0.texture", ASSET_TYPE_TEXTURE, &gTex_font_flavor_0},
    {"res/font/flavor.font", ASSET_TYPE_FONT, &gFnt_font_flavor},
    {"res/font/franklin16-0.texture", ASSET_TYPE_TEXTURE, &gTex_font_franklin16_0},
    {"res/font/franklin16.font", ASSET_TYPE_FONT, &gFnt_font_franklin16},
    {"res/font/impact13-0.texture", ASSET_TYPE_TEXTURE, &gTex_font_impact13_0},
    {"res/font/impact13-1.texture", ASSET_TYPE_TEXTURE, &gTex_font_impact13_1},
    {"res/font/impact13.font", ASSET_TYPE_FONT, &gFnt_font_impact13},
    {"res/font/impact13nooutline.font", ASSET_TYPE_FONT, &gFnt_font_impact13nooutline},
    {"res/font/manatee12-0.texture", ASSET_TYPE_TEXTURE, &gTex_font_manatee12_0},
    {"res/font/manatee12-1.texture", ASSET_TYPE_TEXTURE, &gTex_font_manatee12_1},
    {"res/font/manatee12.font", ASSET_TYPE_FONT, &gFnt_font_manatee12},
    {"res/font/manatee12nooutline.font", ASSET_TYPE_FONT, &gFnt_font_manatee12nooutline},
    {"res/font/manatee18-0.texture", ASSET_TYPE_TEXTURE, &gTex_font_manatee18_0},
    {"res/font/manatee18-1.texture", ASSET_TYPE_TEXTURE, &gTex_font_manatee18_1},
    {"res/font/manatee18.font", ASSET_TYPE_FONT, &gFnt_font_manatee18},
    {"res/font/manatee18nooutline.font", ASSET_TYPE_FONT, &gFnt_font_manatee18nooutline},
    {"res/font/manatee22-0.texture", ASSET_TYPE_TEXTURE, &gTex_font_manatee22_0},
    {"res/font/manatee22-1.texture", ASSET_TYPE_TEXTURE, &gTex_font_manatee22_1},
    {"res/font/manatee22.font", ASSET_TYPE_FONT, &gFnt_font_manatee22},
    {"res/font/manatee22nooutline.font", ASSET_TYPE_FONT, &gFnt_font_manatee22nooutline},
    {"res/font/manatee36-0.texture", ASSET_TYPE_TEXTURE, &gTex_font_manatee36_0},
    {"res/font/manatee36-1.texture", ASSET_TYPE_TEXTURE, &gTex_font_manatee36_1},
    {"res/font/manatee36.font", ASSET_TYPE_FONT, &gFnt_font_manatee36},
    {"res/font/manatee36nooutline.font", ASSET_TYPE_FONT, &gFnt_font_manatee36nooutline},
    {"res/gohome/background.texture", ASSET_TYPE_TEXTURE, &gTex_gohome_background},
    {"res/gohome/chest.texture", ASSET_TYPE_TEXTURE, &gTex_gohome_chest},
    {"res/gohome/mini_coin.texture", ASSET_TYPE_TEXTURE, &gTex_gohome_mini_coin},
    {"res/gohome/result_bar_back.texture", ASSET_TYPE_TEXTURE, &gTex_gohome_result_bar_back},
    {"res/gohome/result_bar_front.texture", ASSET_TYPE_TEXTURE, &gTex_gohome_result_bar_front},
    {"res/gohome/result_room_line.texture", ASSET_TYPE_TEXTURE, &gTex_gohome_result_room_line},
    {"res/gorb/gorb_armor_catchervest.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_gorb_armor_catchervest},
    {"res/gorb/gorb_armor_catchervest_glow.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_gorb_armor_catchervest_glow},
    {"res/gorb/gorb_armor_labcoat.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_gorb_armor_labcoat},
    {"res/gorb/gorb_armor_labcoat_glow.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_gorb_armor_labcoat_glow},
    {"res/gorb/penny.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_penny},
    {"res/gorb_ankh.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_ankh},
    {"res/gorb_ankh_magic_outline.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_ankh_magic_outline},
    {"res/gorb_bow.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_bow},
    {"res/gorb_box.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_box},
    {"res/gorb_box_locked.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_box_locked},
    {"res/gorb_box_locked_2.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_box_locked_2},
    {"res/gorb_box_open.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_box_open},
    {"res/gorb_candy_egg.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_candy_egg},
    {"res/gorb_chest.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_chest},
    {"res/gorb_chest_open.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_chest_open},
    {"res/gorb_dagger.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_dagger},
    {"res/gorb_dagger_magic_outline.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_dagger_magic_outline},
    {"res/gorb_gold_bag.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_gold_bag},
    {"res/gorb_hammer_knight.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_hammer_knight},
    {"res/gorb_heal_knight.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_heal_knight},
    {"res/gorb_map.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_map},
    {"res/gorb_ring.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_ring},
    {"res/gorb_ring2.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_ring2},
    {"res/gorb_shadow.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_shadow},
    {"res/gorb_shield_knight.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_shield_knight},
    {"res/gorb_sword.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_sword},
    {"res/gorb_sword_knight.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_sword_knight},
    {"res/gorb_sword_magic_outline.texture", ASSET_TYPE_TEXTURE, &gTex_gorb_sword_magic_outline},
    {"res/gorbbar.texture", ASSET_TYPE_TEXTURE, &gTex_gorbbar},
    {"res/gorbrat_run.texture", ASSET_TYPE_TEXTURE, &gTex_gorbrat_run},
    {"res/gorbrat_run2.texture", ASSET_TYPE_TEXTURE, &gTex_gorbrat_run2},
    {"res/gorbrat_water_run.texture", ASSET_TYPE_TEXTURE, &gTex_gorbrat_water_run},
    {"res/gorbrat_water_run2.texture", ASSET_TYPE_TEXTURE, &gTex_gorbrat_water_run2},
    {"res/green_arrow_plus.texture", ASSET_TYPE_TEXTURE, &gTex_green_arrow_plus},
    {"res/haybale.texture", ASSET_TYPE_TEXTURE, &gTex_haybale},
    {"res/healing_potion.texture", ASSET_TYPE_TEXTURE, &gTex_healing_potion},
    {"res/healing_potion_full.texture", ASSET_TYPE_TEXTURE, &gTex_healing_potion_full},
    {"res/health_bar_armor.texture", ASSET_TYPE_TEXTURE, &gTex_health_bar_armor},
    {"res/health_bar_back.texture", ASSET_TYPE_TEXTURE, &gTex_health_bar_back},
    {"res/health_bar_fill.texture", ASSET_TYPE_TEXTURE, &gTex_health_bar_fill},
    {"res/health_bar_hearts.texture", ASSET_TYPE_TEXTURE, &gTex_health_bar_hearts},
    {"res/health_bar_hearts2.texture", ASSET_TYPE_TEXTURE, &gTex_health_bar_hearts2},
    {"res/health_bar_hearts_poisoned.texture", ASSET_TYPE_TEXTURE, &gTex_health_bar_hearts_poisoned},
    {"res/health_bar_recent.texture", ASSET_TYPE_TEXTURE, &gTex_health_bar_recent},
    {"res/heart.texture", ASSET_TYPE_TEXTURE, &gTex_heart},
    {"res/heart_bar.texture", ASSET_TYPE_TEXTURE, &gTex_heart_bar},
    {"res/heart_container.texture", ASSET_TYPE_TEXTURE, &gTex_heart_container},
    {"res/heart_container_double.texture", ASSET_TYPE_TEXTURE, &gTex_heart_container_double},
    {"res/heart_full_token.texture", ASSET_TYPE_TEXTURE, &gTex_heart_full_token},
    {"res/heart_token.texture", ASSET_TYPE_TEXTURE, &gTex_heart_token},
    {"res/herb_bag.texture", ASSET_TYPE_TEXTURE, &gTex_herb_bag},
    {"res/hypno_eye.texture", ASSET_TYPE_TEXTURE, &gTex_hypno_eye},
    {"res/identify_bubble.texture", ASSET_TYPE_TEXTURE, &gTex_identify_bubble},
    {"res/inventory/almanac_page.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_almanac_page},
    {"res/inventory/arrow_left.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_arrow_left},
    {"res/inventory/arrow_left_over.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_arrow_left_over},
    {"res/inventory/arrow_right.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_arrow_right},
    {"res/inventory/arrow_right_over.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_arrow_right_over},
    {"res/inventory/backpack.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_backpack},
    {"res/inventory/backpack_selection.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_backpack_selection},
    {"res/inventory/bonus_flare_left.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_bonus_flare_left},
    {"res/inventory/bonus_flare_right.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_bonus_flare_right},
    {"res/inventory/character_card_bat_kid.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_character_card_bat_kid},
    {"res/inventory/character_card_dagger_kid.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_character_card_dagger_kid},
    {"res/inventory/character_card_flip.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_character_card_flip},
    {"res/inventory/character_card_flip_highlight.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_character_card_flip_highlight},
    {"res/inventory/character_card_hammer_kid.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_character_card_hammer_kid},
    {"res/inventory/character_card_healer_kid.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_character_card_healer_kid},
    {"res/inventory/character_card_shield_kid.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_character_card_shield_kid},
    {"res/inventory/character_flipped_back.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_character_flipped_back},
    {"res/inventory/character_icon_bat_kid.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_character_icon_bat_kid},
    {"res/inventory/character_icon_dagger_kid.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_character_icon_dagger_kid},
    {"res/inventory/character_icon_empty.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_character_icon_empty},
    {"res/inventory/character_icon_frame.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_character_icon_frame},
    {"res/inventory/character_icon_hammer_kid.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_character_icon_hammer_kid},
    {"res/inventory/character_icon_healer_kid.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_character_icon_healer_kid},
    {"res/inventory/character_icon_shield_kid.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_character_icon_shield_kid},
    {"res/inventory/dashed_character_highlight.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_dashed_character_highlight},
    {"res/inventory/dashed_character_rect.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_dashed_character_rect},
    {"res/inventory/gorb_back_armor.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_gorb_back_armor},
    {"res/inventory/gorb_back_purple.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_gorb_back_purple},
    {"res/inventory/gorb_back_weapon.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_gorb_back_weapon},
    {"res/inventory/gorb_frame.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_gorb_frame},
    {"res/inventory/gorb_selection.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_gorb_selection},
    {"res/inventory/inv_background.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_inv_background},
    {"res/inventory/item_card.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_item_card},
    {"res/inventory/item_card_flipped.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_item_card_flipped},
    {"res/inventory/item_card_weapon.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_item_card_weapon},
    {"res/inventory/lock.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_lock},
    {"res/inventory/mini_penny.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_mini_penny},
    {"res/inventory/number_overlay_armor.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_number_overlay_armor},
    {"res/inventory/number_overlay_red.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_number_overlay_red},
    {"res/inventory/penny_bank.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_penny_bank},
    {"res/inventory/score_bank.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_score_bank},
    {"res/inventory/selector_back.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_selector_back},
    {"res/inventory/selector_others_back.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_selector_others_back},
    {"res/inventory/selector_selection_border.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_selector_selection_border},
    {"res/inventory/shop_back.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_shop_back},
    {"res/inventory/shop_purchase_count.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_shop_purchase_count},
    {"res/inventory/shop_selection.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_shop_selection},
    {"res/inventory/star_gold.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_star_gold},
    {"res/inventory/star_gold_over.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_star_gold_over},
    {"res/inventory/star_grey.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_star_grey},
    {"res/inventory/star_grey_over.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_star_grey_over},
    {"res/inventory/start_adventure_button.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_start_adventure_button},
    {"res/inventory/tab_shop.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_tab_shop},
    {"res/inventory/tab_shop_selected.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_tab_shop_selected},
    {"res/inventory/tab_stuff.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_tab_stuff},
    {"res/inventory/tab_stuff_selected.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_tab_stuff_selected},
    {"res/inventory/tab_team.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_tab_team},
    {"res/inventory/tab_team_selected.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_tab_team_selected},
    {"res/inventory/tavern_back.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_tavern_back},
    {"res/inventory/ticket_bank.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_ticket_bank},
    {"res/inventory_arrow.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_arrow},
    {"res/inventory_arrow_over.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_arrow_over},
    {"res/inventory_box.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_box},
    {"res/inventory_box_selected.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_box_selected},
    {"res/inventory_highlight.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_highlight},
    {"res/inventory_highlight2.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_highlight2},
    {"res/inventory_scrolls_box.texture", ASSET_TYPE_TEXTURE, &gTex_inventory_scrolls_box},
    {"res/knight/dagger_knight/dagger_knight.flanim", ASSET_TYPE_FLANIM, &gFla_knight_dagger_knight_dagger_knight},
    {"res/knight/dagger_knight/hero4_arm_l_lower.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_arm_l_lower},
    {"res/knight/dagger_knight/hero4_arm_l_upper.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_arm_l_upper},
    {"res/knight/dagger_knight/hero4_ear_l.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_ear_l},
    {"res/knight/dagger_knight/hero4_eye_balls.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_eye_balls},
    {"res/knight/dagger_knight/hero4_eye_brows_1.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_eye_brows_1},
    {"res/knight/dagger_knight/hero4_eye_lids.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_eye_lids},
    {"res/knight/dagger_knight/hero4_eye_pupil.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_eye_pupil},
    {"res/knight/dagger_knight/hero4_foot1_l_back.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_foot1_l_back},
    {"res/knight/dagger_knight/hero4_foot1_l_front.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_foot1_l_front},
    {"res/knight/dagger_knight/hero4_foot_r_back.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_foot_r_back},
    {"res/knight/dagger_knight/hero4_foot_r_front.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_foot_r_front},
    {"res/knight/dagger_knight/hero4_glove_l.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_glove_l},
    {"res/knight/dagger_knight/hero4_glove_r.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_glove_r},
    {"res/knight/dagger_knight/hero4_hair_c_b.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_hair_c_b},
    {"res/knight/dagger_knight/hero4_hair_c_f.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_hair_c_f},
    {"res/knight/dagger_knight/hero4_hair_l.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_hair_l},
    {"res/knight/dagger_knight/hero4_hair_r.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_hair_r},
    {"res/knight/dagger_knight/hero4_head_1.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_head_1},
    {"res/knight/dagger_knight/hero4_leg1_l_lower.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_leg1_l_lower},
    {"res/knight/dagger_knight/hero4_leg1_l_upper.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_leg1_l_upper},
    {"res/knight/dagger_knight/hero4_leg_r_lower.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_leg_r_lower},
    {"res/knight/dagger_knight/hero4_leg_r_upper.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_leg_r_upper},
    {"res/knight/dagger_knight/hero4_torso_lower.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_torso_lower},
    {"res/knight/dagger_knight/hero4_torso_upper.texture", ASSET_TYPE_TEXTURE, &gTex_knight_dagger_knight_hero4_torso_upper},
    {"res/knight/hammer_knight/dust01_01-back.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_dust01_01_back},
    {"res/knight/hammer_knight/dust01_01-front.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_dust01_01_front},
    {"res/knight/hammer_knight/dust01_02-back.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_dust01_02_back},
    {"res/knight/hammer_knight/dust01_02-front.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_dust01_02_front},
    {"res/knight/hammer_knight/dust01_03-back.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_dust01_03_back},
    {"res/knight/hammer_knight/dust01_03-front.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_dust01_03_front},
    {"res/knight/hammer_knight/dust01_04-back.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_dust01_04_back},
    {"res/knight/hammer_knight/dust01_04-front.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_dust01_04_front},
    {"res/knight/hammer_knight/dust01_05-back.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_dust01_05_back},
    {"res/knight/hammer_knight/dust01_05-front.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_dust01_05_front},
    {"res/knight/hammer_knight/dust01_06-back.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_dust01_06_back},
    {"res/knight/hammer_knight/dust01_06-front.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_dust01_06_front},
    {"res/knight/hammer_knight/dust01_07-back.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_dust01_07_back},
    {"res/knight/hammer_knight/dust01_07-front.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_dust01_07_front},
    {"res/knight/hammer_knight/dust01_08-back.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_dust01_08_back},
    {"res/knight/hammer_knight/dust01_08-front.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_dust01_08_front},
    {"res/knight/hammer_knight/dust_cloud.flanim", ASSET_TYPE_FLANIM, &gFla_knight_hammer_knight_dust_cloud},
    {"res/knight/hammer_knight/hammer_knight.flanim", ASSET_TYPE_FLANIM, &gFla_knight_hammer_knight_hammer_knight},
    {"res/knight/hammer_knight/hammerknight-attack.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hammerknight_attack},
    {"res/knight/hammer_knight/hammerknight-attackcharge.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hammerknight_attackcharge},
    {"res/knight/hammer_knight/hammerknight-hammer.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hammerknight_hammer},
    {"res/knight/hammer_knight/hammerknight-idle.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hammerknight_idle},
    {"res/knight/hammer_knight/hammerknight-specialattackhit.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hammerknight_specialattackhit},
    {"res/knight/hammer_knight/hero3_arm_l_lower.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_arm_l_lower},
    {"res/knight/hammer_knight/hero3_arm_l_upper.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_arm_l_upper},
    {"res/knight/hammer_knight/hero3_arm_r_lower.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_arm_r_lower},
    {"res/knight/hammer_knight/hero3_arm_r_upper.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_arm_r_upper},
    {"res/knight/hammer_knight/hero3_body_b.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_body_b},
    {"res/knight/hammer_knight/hero3_body_f.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_body_f},
    {"res/knight/hammer_knight/hero3_cowl_b.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_cowl_b},
    {"res/knight/hammer_knight/hero3_cowl_f.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_cowl_f},
    {"res/knight/hammer_knight/hero3_ear.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_ear},
    {"res/knight/hammer_knight/hero3_eye_balls.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_eye_balls},
    {"res/knight/hammer_knight/hero3_eye_brow_l.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_eye_brow_l},
    {"res/knight/hammer_knight/hero3_eye_brow_r.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_eye_brow_r},
    {"res/knight/hammer_knight/hero3_eye_lids.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_eye_lids},
    {"res/knight/hammer_knight/hero3_eye_pupil.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_eye_pupil},
    {"res/knight/hammer_knight/hero3_foot_l_1.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_foot_l_1},
    {"res/knight/hammer_knight/hero3_foot_l_2.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_foot_l_2},
    {"res/knight/hammer_knight/hero3_foot_r_1.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_foot_r_1},
    {"res/knight/hammer_knight/hero3_foot_r_2.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_foot_r_2},
    {"res/knight/hammer_knight/hero3_hair0.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_hair0},
    {"res/knight/hammer_knight/hero3_hair1.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_hair1},
    {"res/knight/hammer_knight/hero3_hair2.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_hair2},
    {"res/knight/hammer_knight/hero3_hair3.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_hair3},
    {"res/knight/hammer_knight/hero3_hair4.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_hair4},
    {"res/knight/hammer_knight/hero3_hammer.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_hammer},
    {"res/knight/hammer_knight/hero3_hammer_magic_outline.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_hammer_magic_outline},
    {"res/knight/hammer_knight/hero3_hand_l.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_hand_l},
    {"res/knight/hammer_knight/hero3_hand_l_2.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_hand_l_2},
    {"res/knight/hammer_knight/hero3_hand_r.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_hand_r},
    {"res/knight/hammer_knight/hero3_head.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_head},
    {"res/knight/hammer_knight/hero3_leg_l_lower.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_leg_l_lower},
    {"res/knight/hammer_knight/hero3_leg_l_upper.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_leg_l_upper},
    {"res/knight/hammer_knight/hero3_leg_r_lower.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_leg_r_lower},
    {"res/knight/hammer_knight/hero3_leg_r_upper.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_leg_r_upper},
    {"res/knight/hammer_knight/hero3_weapon.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_weapon},
    {"res/knight/hammer_knight/hero3_weapon_lower.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_weapon_lower},
    {"res/knight/hammer_knight/hero3_weapon_upper.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_hero3_weapon_upper},
    {"res/knight/hammer_knight/slash_effect.texture", ASSET_TYPE_TEXTURE, &gTex_knight_hammer_knight_slash_effect},
    {"res/knight/heal_knight/gorb_ankh.texture", ASSET_TYPE_TEXTURE, &gTex_knight_heal_knight_gorb_ankh},
    {"res/knight/heal_knight/heal_effect.texture", ASSET_TYPE_TEXTURE, &gTex_knight_heal_knight_heal_effect},
    {"res/knight/heal_knight/heal_knight.flanim", ASSET_TYPE_FLANIM, &gFla_knight_heal_knight_heal_knight},
    {"res/knight/heal_knight/horse.texture", ASSET_TYPE_TEXTURE, &gTex_knight_heal_knight_horse},
    {"res/knight/heal_knight/knight4.texture", ASSET_TYPE_TEXTURE, &gTex_knight_heal_knight_knight4},
    {"res/knight/heal_knight/knight4_walk.texture", ASSET_TYPE_TEXTURE, &gTex_knight_heal_knight_knight4_walk},
    {"res/knight/heal_knight/slash_effect.texture", ASSET_TYPE_TEXTURE, &gTex_knight_heal_knight_slash_effect},
    {"res/knight/shield_knight/hero2_arm1_lower_left.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_arm1_lower_left},
    {"res/knight/shield_knight/hero2_arm1_lower_right.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_arm1_lower_right},
    {"res/knight/shield_knight/hero2_arm1_upper_left.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_arm1_upper_left},
    {"res/knight/shield_knight/hero2_arm1_upper_right.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_arm1_upper_right},
    {"res/knight/shield_knight/hero2_armor_arm_upper_left_f.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_armor_arm_upper_left_f},
    {"res/knight/shield_knight/hero2_armor_arm_upper_right_f.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_armor_arm_upper_right_f},
    {"res/knight/shield_knight/hero2_armor_foot_left_b.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_armor_foot_left_b},
    {"res/knight/shield_knight/hero2_armor_foot_left_f.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_armor_foot_left_f},
    {"res/knight/shield_knight/hero2_armor_foot_right_b.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_armor_foot_right_b},
    {"res/knight/shield_knight/hero2_armor_foot_right_f.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_armor_foot_right_f},
    {"res/knight/shield_knight/hero2_armor_leg_lower1_left.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_armor_leg_lower1_left},
    {"res/knight/shield_knight/hero2_armor_leg_lower1_right.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_armor_leg_lower1_right},
    {"res/knight/shield_knight/hero2_armor_leg_upper1_left.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_armor_leg_upper1_left},
    {"res/knight/shield_knight/hero2_armor_leg_upper1_right.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_armor_leg_upper1_right},
    {"res/knight/shield_knight/hero2_armor_torso1.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_armor_torso1},
    {"res/knight/shield_knight/hero2_armor_waist1.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_armor_waist1},
    {"res/knight/shield_knight/hero2_eyeball1_left.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_eyeball1_left},
    {"res/knight/shield_knight/hero2_eyeball1_right.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_eyeball1_right},
    {"res/knight/shield_knight/hero2_eyebrow1_left.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_eyebrow1_left},
    {"res/knight/shield_knight/hero2_eyebrow1_right.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_eyebrow1_right},
    {"res/knight/shield_knight/hero2_eyelid_l.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_eyelid_l},
    {"res/knight/shield_knight/hero2_eyelids1.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_eyelids1},
    {"res/knight/shield_knight/hero2_hand1_left.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_hand1_left},
    {"res/knight/shield_knight/hero2_hand1_right.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_hand1_right},
    {"res/knight/shield_knight/hero2_head1.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_head1},
    {"res/knight/shield_knight/hero2_leg_lower1_left.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_leg_lower1_left},
    {"res/knight/shield_knight/hero2_leg_lower1_right.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_leg_lower1_right},
    {"res/knight/shield_knight/hero2_mouth1.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_mouth1},
    {"res/knight/shield_knight/hero2_mouth2.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_mouth2},
    {"res/knight/shield_knight/hero2_pupil1.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_pupil1},
    {"res/knight/shield_knight/hero2_weapon1_shield1.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_weapon1_shield1},
    {"res/knight/shield_knight/hero2_weapon1_shield1_glow.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_weapon1_shield1_glow},
    {"res/knight/shield_knight/hero2_weapon1_shield1_outline.texture", ASSET_TYPE_TEXTURE, &gTex_knight_shield_knight_hero2_weapon1_shield1_outline},
    {"res/knight/shield_knight/shield_knight.flanim", ASSET_TYPE_FLANIM, &gFla_knight_shield_knight_shield_knight},
    {"res/knight/sword_knight/hero1_arm1_lower_left.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_arm1_lower_left},
    {"res/knight/sword_knight/hero1_arm1_lower_right.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_arm1_lower_right},
    {"res/knight/sword_knight/hero1_arm1_upper_left.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_arm1_upper_left},
    {"res/knight/sword_knight/hero1_arm1_upper_right.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_arm1_upper_right},
    {"res/knight/sword_knight/hero1_armor_arm_upper_left_b.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_armor_arm_upper_left_b},
    {"res/knight/sword_knight/hero1_armor_arm_upper_left_f.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_armor_arm_upper_left_f},
    {"res/knight/sword_knight/hero1_armor_arm_upper_right_b.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_armor_arm_upper_right_b},
    {"res/knight/sword_knight/hero1_armor_arm_upper_right_f.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_armor_arm_upper_right_f},
    {"res/knight/sword_knight/hero1_armor_foot_left_b.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_armor_foot_left_b},
    {"res/knight/sword_knight/hero1_armor_foot_left_f.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_armor_foot_left_f},
    {"res/knight/sword_knight/hero1_armor_foot_right_b.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_armor_foot_right_b},
    {"res/knight/sword_knight/hero1_armor_foot_right_f.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_armor_foot_right_f},
    {"res/knight/sword_knight/hero1_armor_leg_upper1_left.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_armor_leg_upper1_left},
    {"res/knight/sword_knight/hero1_armor_leg_upper1_right.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_armor_leg_upper1_right},
    {"res/knight/sword_knight/hero1_armor_legrun1_lower_left.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_armor_legrun1_lower_left},
    {"res/knight/sword_knight/hero1_armor_legrun1_upper_left.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_armor_legrun1_upper_left},
    {"res/knight/sword_knight/hero1_armor_torso1.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_armor_torso1},
    {"res/knight/sword_knight/hero1_armor_waist1.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_armor_waist1},
    {"res/knight/sword_knight/hero1_bat1_smear.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_bat1_smear},
    {"res/knight/sword_knight/hero1_eyeball1_left.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_eyeball1_left},
    {"res/knight/sword_knight/hero1_eyeball1_right.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_eyeball1_right},
    {"res/knight/sword_knight/hero1_eyebrow1_left.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_eyebrow1_left},
    {"res/knight/sword_knight/hero1_eyebrow1_right.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_eyebrow1_right},
    {"res/knight/sword_knight/hero1_eyelids1.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_eyelids1},
    {"res/knight/sword_knight/hero1_hair1_front.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_hair1_front},
    {"res/knight/sword_knight/hero1_hand1_left.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_hand1_left},
    {"res/knight/sword_knight/hero1_hand1_right.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_hand1_right},
    {"res/knight/sword_knight/hero1_hand2_left.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_hand2_left},
    {"res/knight/sword_knight/hero1_head1.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_head1},
    {"res/knight/sword_knight/hero1_leg_lower1_left.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_leg_lower1_left},
    {"res/knight/sword_knight/hero1_leg_lower1_right.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_leg_lower1_right},
    {"res/knight/sword_knight/hero1_mouth1.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_mouth1},
    {"res/knight/sword_knight/hero1_mouth2.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_mouth2},
    {"res/knight/sword_knight/hero1_pupil1.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_pupil1},
    {"res/knight/sword_knight/hero1_weapon1_bat1.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_weapon1_bat1},
    {"res/knight/sword_knight/hero1_weapon1_bat1_outline.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_weapon1_bat1_outline},
    {"res/knight/sword_knight/hero1_weapon1_bat2.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_weapon1_bat2},
    {"res/knight/sword_knight/hero1_weapon1_bat2_outline.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_weapon1_bat2_outline},
    {"res/knight/sword_knight/hero1_weapon1_bat3.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_weapon1_bat3},
    {"res/knight/sword_knight/hero1_weapon1_bat3_outline.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_hero1_weapon1_bat3_outline},
    {"res/knight/sword_knight/slash_effect.texture", ASSET_TYPE_TEXTURE, &gTex_knight_sword_knight_slash_effect},
    {"res/knight/sword_knight/sword_knight.flanim", ASSET_TYPE_FLANIM, &gFla_knight_sword_knight_sword_knight},
    {"res/lightning.texture", ASSET_TYPE_TEXTURE, &gTex_lightning},
    {"res/lightning_cloud.texture", ASSET_TYPE_TEXTURE, &gTex_lightning_cloud},
    {"res/lightning_strike.texture", ASSET_TYPE_TEXTURE, &gTex_lightning_strike},
    {"res/magic_shield.texture", ASSET_TYPE_TEXTURE, &gTex_magic_shield},
    {"res/mana_blueberry.texture", ASSET_TYPE_TEXTURE, &gTex_mana_blueberry},
    {"res/mana_blueberry_3x.texture", ASSET_TYPE_TEXTURE, &gTex_mana_blueberry_3x},
    {"res/mana_potion.texture", ASSET_TYPE_TEXTURE, &gTex_mana_potion},
    {"res/mana_potion_100.texture", ASSET_TYPE_TEXTURE, &gTex_mana_potion_100},
    {"res/map/bg_fullscreen.texture", ASSET_TYPE_TEXTURE, &gTex_map_bg_fullscreen},
    {"res/map/blue_door.texture", ASSET_TYPE_TEXTURE, &gTex_map_blue_door},
    {"res/map/blue_door_icon.texture", ASSET_TYPE_TEXTURE, &gTex_map_blue_door_icon},
    {"res/map/blue_door_open.texture", ASSET_TYPE_TEXTURE, &gTex_map_blue_door_open},
    {"res/map/blue_door_open_icon.texture", ASSET_TYPE_TEXTURE, &gTex_map_blue_door_open_icon},
    {"res/map/blue_key.texture", ASSET_TYPE_TEXTURE, &gTex_map_blue_key},
    {"res/map/blue_lock.texture", ASSET_TYPE_TEXTURE, &gTex_map_blue_lock},
    {"res/map/castle.texture", ASSET_TYPE_TEXTURE, &gTex_map_castle},
    {"res/map/cave.texture", ASSET_TYPE_TEXTURE, &gTex_map_cave},
    {"res/map/connection.texture", ASSET_TYPE_TEXTURE, &gTex_map_connection},
    {"res/map/dot_green.texture", ASSET_TYPE_TEXTURE, &gTex_map_dot_green},
    {"res/map/dot_green_star.texture", ASSET_TYPE_TEXTURE, &gTex_map_dot_green_star},
    {"res/map/dot_grey.texture", ASSET_TYPE_TEXTURE, &gTex_map_dot_grey},
    {"res/map/dot_grey_star.texture", ASSET_TYPE_TEXTURE, &gTex_map_dot_grey_star},
    {"res/map/dot_yellow.texture", ASSET_TYPE_TEXTURE, &gTex_map_dot_yellow},
    {"res/map/dot_yellow_star.texture", ASSET_TYPE_TEXTURE, &gTex_map_dot_yellow_star},
    {"res/map/farm.texture", ASSET_TYPE_TEXTURE, &gTex_map_farm},
    {"res/map/fields_area_001.texture", ASSET_TYPE_TEXTURE, &gTex_map_fields_area_001},
    {"res/map/owl.texture", ASSET_TYPE_TEXTURE, &gTex_map_owl},
    {"res/map/place_healing_well.texture", ASSET_TYPE_TEXTURE, &gTex_map_place_healing_well},
    {"res/map/place_mushroom.texture", ASSET_TYPE_TEXTURE, &gTex_map_place_mushroom},
    {"res/map/place_pillars.texture", ASSET_TYPE_TEXTURE, &gTex_map_place_pillars},
    {"res/map/place_town.texture", ASSET_TYPE_TEXTURE, &gTex_map_place_town},
    {"res/map/player_icon.texture", ASSET_TYPE_TEXTURE, &gTex_map_player_icon},
    {"res/map/quest_exclamation.texture", ASSET_TYPE_TEXTURE, &gTex_map_quest_exclamation},
    {"res/map/quest_icon_green.texture", ASSET_TYPE_TEXTURE, &gTex_map_quest_icon_green},
    {"res/map/quest_icon_red.texture", ASSET_TYPE_TEXTURE, &gTex_map_quest_icon_red},
    {"res/map/quest_icon_yellow.texture", ASSET_TYPE_TEXTURE, &gTex_map_quest_icon_yellow},
    {"res/map/tent.texture", ASSET_TYPE_TEXTURE, &gTex_map_tent},
    {"res/missile.texture", ASSET_TYPE_TEXTURE, &gTex_missile},
    {"res/monster/bat.flanim", ASSET_TYPE_FLANIM, &gFla_monster_bat},
    {"res/monster/bat/bat.flanim", ASSET_TYPE_FLANIM, &gFla_monster_bat_bat},
    {"res/monster/bat/bat_body.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_body},
    {"res/monster/bat/bat_body_dive.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_body_dive},
    {"res/monster/bat/bat_brow_l.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_brow_l},
    {"res/monster/bat/bat_brow_l_dive.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_brow_l_dive},
    {"res/monster/bat/bat_brow_r.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_brow_r},
    {"res/monster/bat/bat_brow_r_dive.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_brow_r_dive},
    {"res/monster/bat/bat_eye_ball_l.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_eye_ball_l},
    {"res/monster/bat/bat_eye_ball_l_dive.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_eye_ball_l_dive},
    {"res/monster/bat/bat_eye_ball_r.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_eye_ball_r},
    {"res/monster/bat/bat_eye_ball_r_dive.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_eye_ball_r_dive},
    {"res/monster/bat/bat_eye_pupil_l.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_eye_pupil_l},
    {"res/monster/bat/bat_eye_pupil_r.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_eye_pupil_r},
    {"res/monster/bat/bat_eye_pupil_r_dive.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_eye_pupil_r_dive},
    {"res/monster/bat/bat_wing1_l.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_wing1_l},
    {"res/monster/bat/bat_wing1_r.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_wing1_r},
    {"res/monster/bat/bat_wing2_l.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_wing2_l},
    {"res/monster/bat/bat_wing2_r.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_wing2_r},
    {"res/monster/bat/bat_wing3_l.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_wing3_l},
    {"res/monster/bat/bat_wing3_r.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_wing3_r},
    {"res/monster/bat/bat_wing4_l.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_wing4_l},
    {"res/monster/bat/bat_wing4_r.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_wing4_r},
    {"res/monster/bat/bat_wing_l_dive.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_wing_l_dive},
    {"res/monster/bat/bat_wing_r_dive.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_bat_wing_r_dive},
    {"res/monster/bat/fire_bat_outline.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_fire_bat_outline},
    {"res/monster/bat/ice_bat_outline.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_ice_bat_outline},
    {"res/monster/bat_1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_1},
    {"res/monster/bat_2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_2},
    {"res/monster/bat_guy/bat_guy.flanim", ASSET_TYPE_FLANIM, &gFla_monster_bat_guy_bat_guy},
    {"res/monster/bat_guy/bat_man_angry_attack1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_bat_man_angry_attack1},
    {"res/monster/bat_guy/bat_man_angry_attack2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_bat_man_angry_attack2},
    {"res/monster/bat_guy/bat_man_angry_attack3.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_bat_man_angry_attack3},
    {"res/monster/bat_guy/bat_man_angry_attack4.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_bat_man_angry_attack4},
    {"res/monster/bat_guy/bat_man_angry_idle.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_bat_man_angry_idle},
    {"res/monster/bat_guy/bat_man_attack1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_bat_man_attack1},
    {"res/monster/bat_guy/bat_man_attack2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_bat_man_attack2},
    {"res/monster/bat_guy/bat_man_idle.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_bat_man_idle},
    {"res/monster/bat_guy/bat_man_shocked.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_bat_man_shocked},
    {"res/monster/bat_guy/batguy_arm1_r_lower.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_batguy_arm1_r_lower},
    {"res/monster/bat_guy/batguy_arm1_r_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_batguy_arm1_r_upper},
    {"res/monster/bat_guy/batguy_brow_l.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_batguy_brow_l},
    {"res/monster/bat_guy/batguy_brow_r.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_batguy_brow_r},
    {"res/monster/bat_guy/batguy_eye_ball_l.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_batguy_eye_ball_l},
    {"res/monster/bat_guy/batguy_eye_ball_r.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_batguy_eye_ball_r},
    {"res/monster/bat_guy/batguy_eye_lids1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_batguy_eye_lids1},
    {"res/monster/bat_guy/batguy_eye_lids2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_batguy_eye_lids2},
    {"res/monster/bat_guy/batguy_eye_pupil.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_batguy_eye_pupil},
    {"res/monster/bat_guy/batguy_finger1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_batguy_finger1},
    {"res/monster/bat_guy/batguy_foot_l.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_batguy_foot_l},
    {"res/monster/bat_guy/batguy_foot_r.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_batguy_foot_r},
    {"res/monster/bat_guy/batguy_hand1_r.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_batguy_hand1_r},
    {"res/monster/bat_guy/batguy_head_lower1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_batguy_head_lower1},
    {"res/monster/bat_guy/batguy_head_lower2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_batguy_head_lower2},
    {"res/monster/bat_guy/batguy_head_upper1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_batguy_head_upper1},
    {"res/monster/bat_guy/batguy_leg1_r_lower.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_batguy_leg1_r_lower},
    {"res/monster/bat_guy/batguy_leg1_r_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_batguy_leg1_r_upper},
    {"res/monster/bat_guy/batguy_torso_lower.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_batguy_torso_lower},
    {"res/monster/bat_guy/batguy_torso_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bat_guy_batguy_torso_upper},
    {"res/monster/bunny/bunny.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bunny_bunny},
    {"res/monster/bunny/bunny_carrot.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bunny_bunny_carrot},
    {"res/monster/bunny/bunny_eat_001.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bunny_bunny_eat_001},
    {"res/monster/bunny/bunny_eat_002.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bunny_bunny_eat_002},
    {"res/monster/bunny/bunny_eat_003.texture", ASSET_TYPE_TEXTURE, &gTex_monster_bunny_bunny_eat_003},
    {"res/monster/fire_bat_outline.texture", ASSET_TYPE_TEXTURE, &gTex_monster_fire_bat_outline},
    {"res/monster/ice_bat_outline.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ice_bat_outline},
    {"res/monster/leaf_monster/leaf_eyes_2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_leaf_monster_leaf_eyes_2},
    {"res/monster/leaf_monster/leaf_neutral.texture", ASSET_TYPE_TEXTURE, &gTex_monster_leaf_monster_leaf_neutral},
    {"res/monster/ooze/cloud/cloud.flanim", ASSET_TYPE_FLANIM, &gFla_monster_ooze_cloud_cloud},
    {"res/monster/ooze/cloud/cloud001.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_cloud_cloud001},
    {"res/monster/ooze/cloud/cloud002.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_cloud_cloud002},
    {"res/monster/ooze/cloud/cloud003.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_cloud_cloud003},
    {"res/monster/ooze/cloud/cloud004.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_cloud_cloud004},
    {"res/monster/ooze/cloud/cloud005.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_cloud_cloud005},
    {"res/monster/ooze/ooze.flanim", ASSET_TYPE_FLANIM, &gFla_monster_ooze_ooze},
    {"res/monster/ooze/ooze.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_ooze},
    {"res/monster/ooze/ooze_poison.flanim", ASSET_TYPE_FLANIM, &gFla_monster_ooze_ooze_poison},
    {"res/monster/ooze/oozling.flanim", ASSET_TYPE_FLANIM, &gFla_monster_ooze_oozling},
    {"res/monster/ooze/oozling.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_oozling},
    {"res/monster/ooze/oozling_ball.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_oozling_ball},
    {"res/monster/ooze/oozling_eye.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_oozling_eye},
    {"res/monster/ooze/posion.particle", ASSET_TYPE_PARTICLE, &gPrt_monster_ooze_posion},
    {"res/monster/ooze/posion_effect.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_posion_effect},
    {"res/monster/ooze/posion_effect_2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_posion_effect_2},
    {"res/monster/ooze/posion_effect_2_cloud.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_posion_effect_2_cloud},
    {"res/monster/ooze/posion_explosion.particle", ASSET_TYPE_PARTICLE, &gPrt_monster_ooze_posion_explosion},
    {"res/monster/ooze/slime-addon-1-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_addon_1_1},
    {"res/monster/ooze/slime-addon-1-2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_addon_1_2},
    {"res/monster/ooze/slime-addon-1-3.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_addon_1_3},
    {"res/monster/ooze/slime-addon-2-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_addon_2_1},
    {"res/monster/ooze/slime-addon-2-2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_addon_2_2},
    {"res/monster/ooze/slime-addon-3-1-b.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_addon_3_1_b},
    {"res/monster/ooze/slime-addon-3-1-f.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_addon_3_1_f},
    {"res/monster/ooze/slime-addon-3-2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_addon_3_2},
    {"res/monster/ooze/slime-addon-3-3.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_addon_3_3},
    {"res/monster/ooze/slime-addon4-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_addon4_1},
    {"res/monster/ooze/slime-addon4-2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_addon4_2},
    {"res/monster/ooze/slime-addon4-3.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_addon4_3},
    {"res/monster/ooze/slime-eye-b-ball.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_eye_b_ball},
    {"res/monster/ooze/slime-eye-b-pupil.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_eye_b_pupil},
    {"res/monster/ooze/slime-eye-f-ball.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_eye_f_ball},
    {"res/monster/ooze/slime-eye-f-pupil.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_eye_f_pupil},
    {"res/monster/ooze/slime-eye-f-shine.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_eye_f_shine},
    {"res/monster/ooze/slime-jaw-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_jaw_1},
    {"res/monster/ooze/slime-jump-eye.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_jump_eye},
    {"res/monster/ooze/slime-jump1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_jump1},
    {"res/monster/ooze/slime-jump2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_jump2},
    {"res/monster/ooze/slime-jump3.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_jump3},
    {"res/monster/ooze/slime-layer0-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_layer0_1},
    {"res/monster/ooze/slime-layer1-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_layer1_1},
    {"res/monster/ooze/slime-layer2-1-b.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_layer2_1_b},
    {"res/monster/ooze/slime-layer2-1-f.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_layer2_1_f},
    {"res/monster/ooze/slime-layer3-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_layer3_1},
    {"res/monster/ooze/slime-layer3-2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_layer3_2},
    {"res/monster/ooze/slime-layer4-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_layer4_1},
    {"res/monster/ooze/slime-layer4-2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_layer4_2},
    {"res/monster/ooze/slime-layer5-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_layer5_1},
    {"res/monster/ooze/slime-layer5-2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_layer5_2},
    {"res/monster/ooze/slime-layer6-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_layer6_1},
    {"res/monster/ooze/slime-layer6-2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_layer6_2},
    {"res/monster/ooze/slime-layer6-3.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_layer6_3},
    {"res/monster/ooze/slime-layer6-4.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_layer6_4},
    {"res/monster/ooze/slime-layer7-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_layer7_1},
    {"res/monster/ooze/slime-layer7-2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_layer7_2},
    {"res/monster/ooze/slime-layer7-3.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_layer7_3},
    {"res/monster/ooze/slime-layer8-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slime_layer8_1},
    {"res/monster/ooze/slimep-addon-1-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_addon_1_1},
    {"res/monster/ooze/slimep-addon-1-2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_addon_1_2},
    {"res/monster/ooze/slimep-addon-1-3.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_addon_1_3},
    {"res/monster/ooze/slimep-addon-2-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_addon_2_1},
    {"res/monster/ooze/slimep-addon-2-2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_addon_2_2},
    {"res/monster/ooze/slimep-addon-3-1-b.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_addon_3_1_b},
    {"res/monster/ooze/slimep-addon-3-1-f.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_addon_3_1_f},
    {"res/monster/ooze/slimep-addon-3-2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_addon_3_2},
    {"res/monster/ooze/slimep-addon-3-3.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_addon_3_3},
    {"res/monster/ooze/slimep-addon4-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_addon4_1},
    {"res/monster/ooze/slimep-addon4-2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_addon4_2},
    {"res/monster/ooze/slimep-addon4-3.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_addon4_3},
    {"res/monster/ooze/slimep-eye-b-ball.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_eye_b_ball},
    {"res/monster/ooze/slimep-eye-b-pupil.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_eye_b_pupil},
    {"res/monster/ooze/slimep-eye-f-ball.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_eye_f_ball},
    {"res/monster/ooze/slimep-eye-f-pupil.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_eye_f_pupil},
    {"res/monster/ooze/slimep-jaw-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_jaw_1},
    {"res/monster/ooze/slimep-jump-eye.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_jump_eye},
    {"res/monster/ooze/slimep-jump1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_jump1},
    {"res/monster/ooze/slimep-jump2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_jump2},
    {"res/monster/ooze/slimep-jump3.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_jump3},
    {"res/monster/ooze/slimep-layer0-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_layer0_1},
    {"res/monster/ooze/slimep-layer1-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_layer1_1},
    {"res/monster/ooze/slimep-layer2-1-b.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_layer2_1_b},
    {"res/monster/ooze/slimep-layer2-1-f.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_layer2_1_f},
    {"res/monster/ooze/slimep-layer3-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_layer3_1},
    {"res/monster/ooze/slimep-layer3-2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_layer3_2},
    {"res/monster/ooze/slimep-layer4-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_layer4_1},
    {"res/monster/ooze/slimep-layer4-2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_layer4_2},
    {"res/monster/ooze/slimep-layer5-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_layer5_1},
    {"res/monster/ooze/slimep-layer5-2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_layer5_2},
    {"res/monster/ooze/slimep-layer6-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_layer6_1},
    {"res/monster/ooze/slimep-layer6-2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_layer6_2},
    {"res/monster/ooze/slimep-layer6-3.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_layer6_3},
    {"res/monster/ooze/slimep-layer6-4.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_layer6_4},
    {"res/monster/ooze/slimep-layer7-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_layer7_1},
    {"res/monster/ooze/slimep-layer7-2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_layer7_2},
    {"res/monster/ooze/slimep-layer7-3.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_layer7_3},
    {"res/monster/ooze/slimep-layer8-1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_ooze_slimep_layer8_1},
    {"res/monster/orc/arm_r_lower.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_arm_r_lower},
    {"res/monster/orc/arm_r_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_arm_r_upper},
    {"res/monster/orc/axe_orc2_back.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_axe_orc2_back},
    {"res/monster/orc/axe_orc2_high1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_axe_orc2_high1},
    {"res/monster/orc/axe_orc2_high2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_axe_orc2_high2},
    {"res/monster/orc/axe_orc2_swing.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_axe_orc2_swing},
    {"res/monster/orc/brow_l.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_brow_l},
    {"res/monster/orc/brow_r.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_brow_r},
    {"res/monster/orc/cuff_l.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_cuff_l},
    {"res/monster/orc/cuff_r.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_cuff_r},
    {"res/monster/orc/eye_ball_l.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_eye_ball_l},
    {"res/monster/orc/eye_ball_r.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_eye_ball_r},
    {"res/monster/orc/eye_lids.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_eye_lids},
    {"res/monster/orc/eye_pupil.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_eye_pupil},
    {"res/monster/orc/eye_shine_l.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_eye_shine_l},
    {"res/monster/orc/eye_shine_r.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_eye_shine_r},
    {"res/monster/orc/foot_l.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_foot_l},
    {"res/monster/orc/foot_r.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_foot_r},
    {"res/monster/orc/hand_l_(glove_down).texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_hand_l__glove_down_},
    {"res/monster/orc/hand_l_(glove_fist).texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_hand_l__glove_fist_},
    {"res/monster/orc/hand_l_(glove_open).texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_hand_l__glove_open_},
    {"res/monster/orc/hand_r_(glove_open).texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_hand_r__glove_open_},
    {"res/monster/orc/head_lower.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_head_lower},
    {"res/monster/orc/head_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_head_upper},
    {"res/monster/orc/horn.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_horn},
    {"res/monster/orc/leg_l_lower.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_leg_l_lower},
    {"res/monster/orc/leg_l_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_leg_l_upper},
    {"res/monster/orc/orc.flanim", ASSET_TYPE_FLANIM, &gFla_monster_orc_orc},
    {"res/monster/orc/orc.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_orc},
    {"res/monster/orc/orc2_swing.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_orc2_swing},
    {"res/monster/orc/orc_charmer.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_orc_charmer},
    {"res/monster/orc/orc_charmer_charm.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_orc_charmer_charm},
    {"res/monster/orc/orc_charmer_swing.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_orc_charmer_swing},
    {"res/monster/orc/orc_forest.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_orc_forest},
    {"res/monster/orc/orc_forest_swing.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_orc_forest_swing},
    {"res/monster/orc/orc_log.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_orc_log},
    {"res/monster/orc/orc_log_hide.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_orc_log_hide},
    {"res/monster/orc/orc_log_swing.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_orc_log_swing},
    {"res/monster/orc/orc_spear.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_orc_spear},
    {"res/monster/orc/orc_swing.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_orc_swing},
    {"res/monster/orc/orc_warlock.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_orc_warlock},
    {"res/monster/orc/orc_warlock_cast_skeleton.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_orc_warlock_cast_skeleton},
    {"res/monster/orc/orc_warlock_swing.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_orc_warlock_swing},
    {"res/monster/orc/orc_witch.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_orc_witch},
    {"res/monster/orc/orc_witch_cast_skeleton.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_orc_witch_cast_skeleton},
    {"res/monster/orc/orc_witch_swing.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_orc_witch_swing},
    {"res/monster/orc/spear_back.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_spear_back},
    {"res/monster/orc/spear_front.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_spear_front},
    {"res/monster/orc/spear_full.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_spear_full},
    {"res/monster/orc/teeth.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_teeth},
    {"res/monster/orc/torso.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_torso},
    {"res/monster/orc/wizard_orc.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_wizard_orc},
    {"res/monster/orc/wizard_orc_cast1.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_wizard_orc_cast1},
    {"res/monster/orc/wizard_orc_cast2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_wizard_orc_cast2},
    {"res/monster/orc/wizard_orc_gethit.texture", ASSET_TYPE_TEXTURE, &gTex_monster_orc_wizard_orc_gethit},
    {"res/monster/punching_bag/punching_bag.flanim", ASSET_TYPE_FLANIM, &gFla_monster_punching_bag_punching_bag},
    {"res/monster/punching_bag/punching_bag.texture", ASSET_TYPE_TEXTURE, &gTex_monster_punching_bag_punching_bag},
    {"res/monster/skeleton/skel_arm_l_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_arm_l_upper},
    {"res/monster/skeleton/skel_arm_r_lower_b.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_arm_r_lower_b},
    {"res/monster/skeleton/skel_arm_r_lower_f.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_arm_r_lower_f},
    {"res/monster/skeleton/skel_arm_r_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_arm_r_upper},
    {"res/monster/skeleton/skel_bow_arrow.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_bow_arrow},
    {"res/monster/skeleton/skel_bow_end.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_bow_end},
    {"res/monster/skeleton/skel_bow_handle.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_bow_handle},
    {"res/monster/skeleton/skel_bow_hinge.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_bow_hinge},
    {"res/monster/skeleton/skel_bow_string.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_bow_string},
    {"res/monster/skeleton/skel_brow.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_brow},
    {"res/monster/skeleton/skel_eye_l_ball.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_eye_l_ball},
    {"res/monster/skeleton/skel_eye_l_pupil.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_eye_l_pupil},
    {"res/monster/skeleton/skel_eye_l_shine.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_eye_l_shine},
    {"res/monster/skeleton/skel_eye_r_ball.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_eye_r_ball},
    {"res/monster/skeleton/skel_eye_r_pupil.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_eye_r_pupil},
    {"res/monster/skeleton/skel_eye_r_shine.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_eye_r_shine},
    {"res/monster/skeleton/skel_foot_l.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_foot_l},
    {"res/monster/skeleton/skel_foot_r.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_foot_r},
    {"res/monster/skeleton/skel_hand_l.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_hand_l},
    {"res/monster/skeleton/skel_hand_r.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_hand_r},
    {"res/monster/skeleton/skel_head_lower.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_head_lower},
    {"res/monster/skeleton/skel_head_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_head_upper},
    {"res/monster/skeleton/skel_leg_l_lower_b.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_leg_l_lower_b},
    {"res/monster/skeleton/skel_leg_l_lower_f.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_leg_l_lower_f},
    {"res/monster/skeleton/skel_leg_l_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_leg_l_upper},
    {"res/monster/skeleton/skel_leg_r_lower_b.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_leg_r_lower_b},
    {"res/monster/skeleton/skel_leg_r_lower_f.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_leg_r_lower_f},
    {"res/monster/skeleton/skel_leg_r_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_leg_r_upper},
    {"res/monster/skeleton/skel_shield.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_shield},
    {"res/monster/skeleton/skel_shield_big.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_shield_big},
    {"res/monster/skeleton/skel_shield_big2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_shield_big2},
    {"res/monster/skeleton/skel_tooth_lower.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_tooth_lower},
    {"res/monster/skeleton/skel_tooth_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_tooth_upper},
    {"res/monster/skeleton/skel_torso.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_torso},
    {"res/monster/skeleton/skel_waist.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_waist},
    {"res/monster/skeleton/skel_weapon_top.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skel_weapon_top},
    {"res/monster/skeleton/skeleton.flanim", ASSET_TYPE_FLANIM, &gFla_monster_skeleton_skeleton},
    {"res/monster/skeleton/skeleton_attack.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skeleton_attack},
    {"res/monster/skeleton/skeleton_attack_shield.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skeleton_attack_shield},
    {"res/monster/skeleton/skeleton_attack_shield_block.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skeleton_attack_shield_block},
    {"res/monster/skeleton/skeleton_bow_drawn.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skeleton_bow_drawn},
    {"res/monster/skeleton/skeleton_bow_idle.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skeleton_bow_idle},
    {"res/monster/skeleton/skeleton_bow_shot.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skeleton_bow_shot},
    {"res/monster/skeleton/skeleton_idle.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skeleton_idle},
    {"res/monster/skeleton/skeleton_idle_shield_block.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skeleton_idle_shield_block},
    {"res/monster/skeleton/skeleton_shield_idle.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skeleton_shield_idle},
    {"res/monster/skeleton/skeleton_shield_item.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skeleton_shield_item},
    {"res/monster/skeleton/skelking_arm_l_lower_b.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_arm_l_lower_b},
    {"res/monster/skeleton/skelking_arm_l_lower_f.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_arm_l_lower_f},
    {"res/monster/skeleton/skelking_arm_l_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_arm_l_upper},
    {"res/monster/skeleton/skelking_arm_r_lower_b.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_arm_r_lower_b},
    {"res/monster/skeleton/skelking_arm_r_lower_f.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_arm_r_lower_f},
    {"res/monster/skeleton/skelking_arm_r_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_arm_r_upper},
    {"res/monster/skeleton/skelking_brow_l.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_brow_l},
    {"res/monster/skeleton/skelking_brow_r.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_brow_r},
    {"res/monster/skeleton/skelking_crown.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_crown},
    {"res/monster/skeleton/skelking_eye_l_ball.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_eye_l_ball},
    {"res/monster/skeleton/skelking_eye_l_pupil.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_eye_l_pupil},
    {"res/monster/skeleton/skelking_eye_r_ball.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_eye_r_ball},
    {"res/monster/skeleton/skelking_eye_r_pupil.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_eye_r_pupil},
    {"res/monster/skeleton/skelking_eye_shine.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_eye_shine},
    {"res/monster/skeleton/skelking_foot_l.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_foot_l},
    {"res/monster/skeleton/skelking_foot_r.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_foot_r},
    {"res/monster/skeleton/skelking_hand_l.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_hand_l},
    {"res/monster/skeleton/skelking_hand_r.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_hand_r},
    {"res/monster/skeleton/skelking_head_lower.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_head_lower},
    {"res/monster/skeleton/skelking_head_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_head_upper},
    {"res/monster/skeleton/skelking_leg_l_lower_b.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_leg_l_lower_b},
    {"res/monster/skeleton/skelking_leg_l_lower_f.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_leg_l_lower_f},
    {"res/monster/skeleton/skelking_leg_l_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_leg_l_upper},
    {"res/monster/skeleton/skelking_leg_r_lower_b.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_leg_r_lower_b},
    {"res/monster/skeleton/skelking_leg_r_lower_f.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_leg_r_lower_f},
    {"res/monster/skeleton/skelking_leg_r_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_leg_r_upper},
    {"res/monster/skeleton/skelking_tooth_lower.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_tooth_lower},
    {"res/monster/skeleton/skelking_tooth_lower_fang.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_tooth_lower_fang},
    {"res/monster/skeleton/skelking_tooth_lower_gold.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_tooth_lower_gold},
    {"res/monster/skeleton/skelking_tooth_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_tooth_upper},
    {"res/monster/skeleton/skelking_torso.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_torso},
    {"res/monster/skeleton/skelking_waist.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_waist},
    {"res/monster/skeleton/skelking_weapon_lower.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_weapon_lower},
    {"res/monster/skeleton/skelking_weapon_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_skelking_weapon_upper},
    {"res/monster/skeleton/summon_smoke.texture", ASSET_TYPE_TEXTURE, &gTex_monster_skeleton_summon_smoke},
    {"res/monster/snakedeusa/gaze_effect.texture", ASSET_TYPE_TEXTURE, &gTex_monster_snakedeusa_gaze_effect},
    {"res/monster/snakedeusa/snakedeusa_idle.texture", ASSET_TYPE_TEXTURE, &gTex_monster_snakedeusa_snakedeusa_idle},
    {"res/monster/snakedeusa/snakedeusa_swing.texture", ASSET_TYPE_TEXTURE, &gTex_monster_snakedeusa_snakedeusa_swing},
    {"res/monster/star_wubbet/dot_projectile.texture", ASSET_TYPE_TEXTURE, &gTex_monster_star_wubbet_dot_projectile},
    {"res/monster/star_wubbet/eye_dot.particle", ASSET_TYPE_PARTICLE, &gPrt_monster_star_wubbet_eye_dot},
    {"res/monster/star_wubbet/eye_laser.particle", ASSET_TYPE_PARTICLE, &gPrt_monster_star_wubbet_eye_laser},
    {"res/monster/star_wubbet/eye_laser_beam.texture", ASSET_TYPE_TEXTURE, &gTex_monster_star_wubbet_eye_laser_beam},
    {"res/monster/star_wubbet/star_wubbet.flanim", ASSET_TYPE_FLANIM, &gFla_monster_star_wubbet_star_wubbet},
    {"res/monster/star_wubbet/star_wubbet.texture", ASSET_TYPE_TEXTURE, &gTex_monster_star_wubbet_star_wubbet},
    {"res/monster/star_wubbet/star_wubbet_base.texture", ASSET_TYPE_TEXTURE, &gTex_monster_star_wubbet_star_wubbet_base},
    {"res/monster/star_wubbet/star_wubbet_eye.texture", ASSET_TYPE_TEXTURE, &gTex_monster_star_wubbet_star_wubbet_eye},
    {"res/monster/star_wubbet/star_wubbet_eye_closed.texture", ASSET_TYPE_TEXTURE, &gTex_monster_star_wubbet_star_wubbet_eye_closed},
    {"res/monster/swalligator/swalligator-arm-f-bottom.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_arm_f_bottom},
    {"res/monster/swalligator/swalligator-arm-f-top.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_arm_f_top},
    {"res/monster/swalligator/swalligator-eye-ball.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_eye_ball},
    {"res/monster/swalligator/swalligator-eye-lid.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_eye_lid},
    {"res/monster/swalligator/swalligator-eye-lid2.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_eye_lid2},
    {"res/monster/swalligator/swalligator-eye-pupil.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_eye_pupil},
    {"res/monster/swalligator/swalligator-eye-shine.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_eye_shine},
    {"res/monster/swalligator/swalligator-foot-b.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_foot_b},
    {"res/monster/swalligator/swalligator-foot-f.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_foot_f},
    {"res/monster/swalligator/swalligator-hand-b.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_hand_b},
    {"res/monster/swalligator/swalligator-hand-f.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_hand_f},
    {"res/monster/swalligator/swalligator-head-bottom-b.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_head_bottom_b},
    {"res/monster/swalligator/swalligator-head-bottom-t.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_head_bottom_t},
    {"res/monster/swalligator/swalligator-head-top-b.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_head_top_b},
    {"res/monster/swalligator/swalligator-head-top-f.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_head_top_f},
    {"res/monster/swalligator/swalligator-leg-b-bottom.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_leg_b_bottom},
    {"res/monster/swalligator/swalligator-leg-b-top.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_leg_b_top},
    {"res/monster/swalligator/swalligator-leg-f-bottom.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_leg_f_bottom},
    {"res/monster/swalligator/swalligator-leg-f-top.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_leg_f_top},
    {"res/monster/swalligator/swalligator-neck-fat.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_neck_fat},
    {"res/monster/swalligator/swalligator-neck.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_neck},
    {"res/monster/swalligator/swalligator-tail01.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_tail01},
    {"res/monster/swalligator/swalligator-tail02.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_tail02},
    {"res/monster/swalligator/swalligator-tail03.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_tail03},
    {"res/monster/swalligator/swalligator-tail04.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_tail04},
    {"res/monster/swalligator/swalligator-tail05.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_tail05},
    {"res/monster/swalligator/swalligator-tongue-coiled.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_tongue_coiled},
    {"res/monster/swalligator/swalligator-tongue-contact-shoes.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_tongue_contact_shoes},
    {"res/monster/swalligator/swalligator-tongue-extended.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_tongue_extended},
    {"res/monster/swalligator/swalligator-tongue-half-rolled-shoes.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_tongue_half_rolled_shoes},
    {"res/monster/swalligator/swalligator-tongue-half-unrolled.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_tongue_half_unrolled},
    {"res/monster/swalligator/swalligator-torso-fat.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_torso_fat},
    {"res/monster/swalligator/swalligator-torso.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_torso},
    {"res/monster/swalligator/swalligator.flanim", ASSET_TYPE_FLANIM, &gFla_monster_swalligator_swalligator},
    {"res/monster/swalligator/swalligator_dead.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_dead},
    {"res/monster/swalligator/swalligator_full.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_full},
    {"res/monster/swalligator/swalligator_idle.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_idle},
    {"res/monster/swalligator/swalligator_tongue.texture", ASSET_TYPE_TEXTURE, &gTex_monster_swalligator_swalligator_tongue},
    {"res/monster/turtle/arm_l_hand.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_arm_l_hand},
    {"res/monster/turtle/arm_l_lower.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_arm_l_lower},
    {"res/monster/turtle/arm_l_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_arm_l_upper},
    {"res/monster/turtle/arm_r_hand.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_arm_r_hand},
    {"res/monster/turtle/arm_r_lower.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_arm_r_lower},
    {"res/monster/turtle/arm_r_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_arm_r_upper},
    {"res/monster/turtle/body.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_body},
    {"res/monster/turtle/body_back.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_body_back},
    {"res/monster/turtle/body_f.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_body_f},
    {"res/monster/turtle/eyes_ball.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_eyes_ball},
    {"res/monster/turtle/eyes_eyelids_closed.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_eyes_eyelids_closed},
    {"res/monster/turtle/eyes_eyelids_open.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_eyes_eyelids_open},
    {"res/monster/turtle/eyes_pupil.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_eyes_pupil},
    {"res/monster/turtle/eyes_shine.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_eyes_shine},
    {"res/monster/turtle/head_lilypad.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_head_lilypad},
    {"res/monster/turtle/head_lilypad_shadow.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_head_lilypad_shadow},
    {"res/monster/turtle/head_lower.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_head_lower},
    {"res/monster/turtle/head_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_head_upper},
    {"res/monster/turtle/leg_l_lower.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_leg_l_lower},
    {"res/monster/turtle/leg_l_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_leg_l_upper},
    {"res/monster/turtle/leg_r_lower.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_leg_r_lower},
    {"res/monster/turtle/leg_r_upper.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_leg_r_upper},
    {"res/monster/turtle/neck.texture", ASSET_TYPE_TEXTURE, &gTex_monster_turtle_neck},
    {"res/monster/turtle/turtle.flanim", ASSET_TYPE_FLANIM, &gFla_monster_turtle_turtle},
    {"res/monster/wizard.texture", ASSET_TYPE_TEXTURE, &gTex_monster_wizard},
    {"res/monster/wizard/green_wizard.texture", ASSET_TYPE_TEXTURE, &gTex_monster_wizard_green_wizard},
    {"res/monster/wizard/red_wizard.texture", ASSET_TYPE_TEXTURE, &gTex_monster_wizard_red_wizard},
    {"res/monster/wizard/wizard.flanim", ASSET_TYPE_FLANIM, &gFla_monster_wizard_wizard},
    {"res/monster/wizard/wizard.texture", ASSET_TYPE_TEXTURE, &gTex_monster_wizard_wizard},
    {"res/monster/wizard/wizard_body.texture", ASSET_TYPE_TEXTURE, &gTex_monster_wizard_wizard_body},
    {"res/monster/wizard/wizard_hat.texture", ASSET_TYPE_TEXTURE, &gTex_monster_wizard_wizard_hat},
    {"res/monster/wizard/wizard_hat_back.texture", ASSET_TYPE_TEXTURE, &gTex_monster_wizard_wizard_hat_back},
    {"res/monster/wizard/wizard_head.texture", ASSET_TYPE_TEXTURE, &gTex_monster_wizard_wizard_head},
    {"res/move_arrow.texture", ASSET_TYPE_TEXTURE, &gTex_move_arrow},
    {"res/music/abandoned village-short.sound", ASSET_TYPE_SOUND, &gSnd_music_abandoned_village_short},
    {"res/music/bard in the valley.sound", ASSET_TYPE_SOUND, &gSnd_music_bard_in_the_valley},
    {"res/music/fantasy victory.sound", ASSET_TYPE_SOUND, &gSnd_music_fantasy_victory},
    {"res/music/hunt, fight and flee.sound", ASSET_TYPE_SOUND, &gSnd_music_hunt__fight_and_flee},
    {"res/music/in the halls of the dead-short.sound", ASSET_TYPE_SOUND, &gSnd_music_in_the_halls_of_the_dead_short},
    {"res/music/kings market at noon.sound", ASSET_TYPE_SOUND, &gSnd_music_kings_market_at_noon},
    {"res/music/victory and peace-short.sound", ASSET_TYPE_SOUND, &gSnd_music_victory_and_peace_short},
    {"res/new_gorb.texture", ASSET_TYPE_TEXTURE, &gTex_new_gorb},
    {"res/new_label.texture", ASSET_TYPE_TEXTURE, &gTex_new_label},
    {"res/ogre_2.texture", ASSET_TYPE_TEXTURE, &gTex_ogre_2},
    {"res/ogre_2_hi_swing.texture", ASSET_TYPE_TEXTURE, &gTex_ogre_2_hi_swing},
    {"res/ogre_2_swing.texture", ASSET_TYPE_TEXTURE, &gTex_ogre_2_swing},
    {"res/ogre_2_weak_swing.texture", ASSET_TYPE_TEXTURE, &gTex_ogre_2_weak_swing},
    {"res/onchill.texture", ASSET_TYPE_TEXTURE, &gTex_onchill},
    {"res/onfire.texture", ASSET_TYPE_TEXTURE, &gTex_onfire},
    {"res/onshock.texture", ASSET_TYPE_TEXTURE, &gTex_onshock},
    {"res/particle/barrel_breaking.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_barrel_breaking},
    {"res/particle/barrel_breaking.texture", ASSET_TYPE_TEXTURE, &gTex_particle_barrel_breaking},
    {"res/particle/candy.texture", ASSET_TYPE_TEXTURE, &gTex_particle_candy},
    {"res/particle/candy_death.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_candy_death},
    {"res/particle/cloud_shadows.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_cloud_shadows},
    {"res/particle/cloud_silohettes.texture", ASSET_TYPE_TEXTURE, &gTex_particle_cloud_silohettes},
    {"res/particle/confetti.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_confetti},
    {"res/particle/confetti.texture", ASSET_TYPE_TEXTURE, &gTex_particle_confetti},
    {"res/particle/confetti_circle_down.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_confetti_circle_down},
    {"res/particle/confetti_circle_up.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_confetti_circle_up},
    {"res/particle/confetti_death.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_confetti_death},
    {"res/particle/confetti_gorb_pickup.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_confetti_gorb_pickup},
    {"res/particle/confetti_hanger.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_confetti_hanger},
    {"res/particle/confetti_wind.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_confetti_wind},
    {"res/particle/fireball_spawn.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_fireball_spawn},
    {"res/particle/firefly.flanim", ASSET_TYPE_FLANIM, &gFla_particle_firefly},
    {"res/particle/firefly.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_firefly},
    {"res/particle/firefly.texture", ASSET_TYPE_TEXTURE, &gTex_particle_firefly},
    {"res/particle/hammer_smash.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_hammer_smash},
    {"res/particle/hammer_smash2.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_hammer_smash2},
    {"res/particle/hammer_smash_cloud.texture", ASSET_TYPE_TEXTURE, &gTex_particle_hammer_smash_cloud},
    {"res/particle/hammer_smash_line.texture", ASSET_TYPE_TEXTURE, &gTex_particle_hammer_smash_line},
    {"res/particle/hammer_smash_overlay.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_hammer_smash_overlay},
    {"res/particle/hammer_smash_spikes.texture", ASSET_TYPE_TEXTURE, &gTex_particle_hammer_smash_spikes},
    {"res/particle/hammer_smash_spot.texture", ASSET_TYPE_TEXTURE, &gTex_particle_hammer_smash_spot},
    {"res/particle/hammer_smash_underlay.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_hammer_smash_underlay},
    {"res/particle/heal.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_heal},
    {"res/particle/heal_cross.texture", ASSET_TYPE_TEXTURE, &gTex_particle_heal_cross},
    {"res/particle/impact.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_impact},
    {"res/particle/impact_effect.texture", ASSET_TYPE_TEXTURE, &gTex_particle_impact_effect},
    {"res/particle/impact_effect_small.texture", ASSET_TYPE_TEXTURE, &gTex_particle_impact_effect_small},
    {"res/particle/impact_small.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_impact_small},
    {"res/particle/leaf_attack.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_leaf_attack},
    {"res/particle/leaf_wind.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_leaf_wind},
    {"res/particle/leaves.texture", ASSET_TYPE_TEXTURE, &gTex_particle_leaves},
    {"res/particle/life_steal.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_life_steal},
    {"res/particle/lost_armor_square.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_lost_armor_square},
    {"res/particle/lost_armor_square.texture", ASSET_TYPE_TEXTURE, &gTex_particle_lost_armor_square},
    {"res/particle/lost_health_square.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_lost_health_square},
    {"res/particle/lost_health_square.texture", ASSET_TYPE_TEXTURE, &gTex_particle_lost_health_square},
    {"res/particle/minimap_dot.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_minimap_dot},
    {"res/particle/pedestal_poof.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_pedestal_poof},
    {"res/particle/pedestal_poof_cloud.texture", ASSET_TYPE_TEXTURE, &gTex_particle_pedestal_poof_cloud},
    {"res/particle/pickup.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_pickup},
    {"res/particle/pickup_ray.texture", ASSET_TYPE_TEXTURE, &gTex_particle_pickup_ray},
    {"res/particle/pickup_ring.texture", ASSET_TYPE_TEXTURE, &gTex_particle_pickup_ring},
    {"res/particle/pickup_star.texture", ASSET_TYPE_TEXTURE, &gTex_particle_pickup_star},
    {"res/particle/poweredup.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_poweredup},
    {"res/particle/poweredup_base.texture", ASSET_TYPE_TEXTURE, &gTex_particle_poweredup_base},
    {"res/particle/poweredup_sparks.texture", ASSET_TYPE_TEXTURE, &gTex_particle_poweredup_sparks},
    {"res/particle/retsore_armor_square.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_retsore_armor_square},
    {"res/particle/screen_shake.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_screen_shake},
    {"res/particle/screen_shake_slash.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_screen_shake_slash},
    {"res/particle/shatter.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_shatter},
    {"res/particle/shine_ring.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_shine_ring},
    {"res/particle/shine_ring.texture", ASSET_TYPE_TEXTURE, &gTex_particle_shine_ring},
    {"res/particle/tap reticle.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_tap_reticle},
    {"res/particle/torch.particle", ASSET_TYPE_PARTICLE, &gPrt_particle_torch},
    {"res/particle/torch_flame.texture", ASSET_TYPE_TEXTURE, &gTex_particle_torch_flame},
    {"res/particle/torch_flare.texture", ASSET_TYPE_TEXTURE, &gTex_particle_torch_flare},
    {"res/poison_drop.texture", ASSET_TYPE_TEXTURE, &gTex_poison_drop},
    {"res/poison_potion.texture", ASSET_TYPE_TEXTURE, &gTex_poison_potion},
    {"res/question_mark.texture", ASSET_TYPE_TEXTURE, &gTex_question_mark},
    {"res/recipie_healing_potion.texture", ASSET_TYPE_TEXTURE, &gTex_recipie_healing_potion},
    {"res/red_arrow_minus.texture", ASSET_TYPE_TEXTURE, &gTex_red_arrow_minus},
    {"res/red_overlay.texture", ASSET_TYPE_TEXTURE, &gTex_red_overlay},
    {"res/reticle.texture", ASSET_TYPE_TEXTURE, &gTex_reticle},
    {"res/reticle2.texture", ASSET_TYPE_TEXTURE, &gTex_reticle2},
    {"res/rubber_shield.texture", ASSET_TYPE_TEXTURE, &gTex_rubber_shield},
    {"res/shield_button_icon.texture", ASSET_TYPE_TEXTURE, &gTex_shield_button_icon},
    {"res/shield_button_icon_small.texture", ASSET_TYPE_TEXTURE, &gTex_shield_button_icon_small},
    {"res/shield_button_used.texture", ASSET_TYPE_TEXTURE, &gTex_shield_button_used},
    {"res/shield_button_used_small.texture", ASSET_TYPE_TEXTURE, &gTex_shield_button_used_small},
    {"res/shield_charge_full_token.texture", ASSET_TYPE_TEXTURE, &gTex_shield_charge_full_token},
    {"res/shield_charge_token.texture", ASSET_TYPE_TEXTURE, &gTex_shield_charge_token},
    {"res/shield_drop.particle", ASSET_TYPE_PARTICLE, &gPrt_shield_drop},
    {"res/shield_orc_shield.texture", ASSET_TYPE_TEXTURE, &gTex_shield_orc_shield},
    {"res/shop_sold.texture", ASSET_TYPE_TEXTURE, &gTex_shop_sold},
    {"res/slash_charge_full_token.texture", ASSET_TYPE_TEXTURE, &gTex_slash_charge_full_token},
    {"res/slash_charge_token.texture", ASSET_TYPE_TEXTURE, &gTex_slash_charge_token},
    {"res/slash_effect.texture", ASSET_TYPE_TEXTURE, &gTex_slash_effect},
    {"res/snake2.texture", ASSET_TYPE_TEXTURE, &gTex_snake2},
    {"res/snake2_swing.texture", ASSET_TYPE_TEXTURE, &gTex_snake2_swing},
    {"res/sound_new/arrow_reflect.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_arrow_reflect},
    {"res/sound_new/bat_got_hit.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_bat_got_hit},
    {"res/sound_new/bat_guy_angry.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_bat_guy_angry},
    {"res/sound_new/bow_shoot.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_bow_shoot},
    {"res/sound_new/button_click.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_button_click},
    {"res/sound_new/candy_land.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_candy_land},
    {"res/sound_new/chest_open.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_chest_open},
    {"res/sound_new/coin_bank.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_coin_bank},
    {"res/sound_new/coin_land.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_coin_land},
    {"res/sound_new/crate_breaking.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_crate_breaking},
    {"res/sound_new/dragon_fire_shot.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_dragon_fire_shot},
    {"res/sound_new/dragon_fire_shot_impact.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_dragon_fire_shot_impact},
    {"res/sound_new/dragon_fireball.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_dragon_fireball},
    {"res/sound_new/enemy_axe_swing.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_enemy_axe_swing},
    {"res/sound_new/enemy_got_hit_slash.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_enemy_got_hit_slash},
    {"res/sound_new/enemy_lightning_strike.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_enemy_lightning_strike},
    {"res/sound_new/enemy_lightning_throw.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_enemy_lightning_throw},
    {"res/sound_new/enemy_witch_summon.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_enemy_witch_summon},
    {"res/sound_new/fireball_loop.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_fireball_loop},
    {"res/sound_new/fireball_throw.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_fireball_throw},
    {"res/sound_new/footstep_grass.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_footstep_grass},
    {"res/sound_new/footstep_grass_01.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_footstep_grass_01},
    {"res/sound_new/footstep_grass_02.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_footstep_grass_02},
    {"res/sound_new/footstep_grass_03.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_footstep_grass_03},
    {"res/sound_new/footstep_grass_04.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_footstep_grass_04},
    {"res/sound_new/freeze.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_freeze},
    {"res/sound_new/gorb_box_open.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_gorb_box_open},
    {"res/sound_new/gorb_coin_pickup.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_gorb_coin_pickup},
    {"res/sound_new/gorb_diamond_land.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_gorb_diamond_land},
    {"res/sound_new/gorb_diamond_pickup.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_gorb_diamond_pickup},
    {"res/sound_new/gorb_fireberry_eat.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_gorb_fireberry_eat},
    {"res/sound_new/gorb_fireberry_pickup.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_gorb_fireberry_pickup},
    {"res/sound_new/gorb_flippy.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_gorb_flippy},
    {"res/sound_new/gorb_heal.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_gorb_heal},
    {"res/sound_new/gorb_herb_pickup.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_gorb_herb_pickup},
    {"res/sound_new/gorb_land.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_gorb_land},
    {"res/sound_new/gorb_mana_land.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_gorb_mana_land},
    {"res/sound_new/gorb_mana_pickup.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_gorb_mana_pickup},
    {"res/sound_new/gorb_pickup_item.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_gorb_pickup_item},
    {"res/sound_new/gorb_power_up_pickup.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_gorb_power_up_pickup},
    {"res/sound_new/gorb_vase_break.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_gorb_vase_break},
    {"res/sound_new/heal.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_heal},
    {"res/sound_new/missile_explosion.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_missile_explosion},
    {"res/sound_new/missile_launch.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_missile_launch},
    {"res/sound_new/music_trumpet_charge.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_music_trumpet_charge},
    {"res/sound_new/on_fire.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_on_fire},
    {"res/sound_new/player_bat_slash.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_player_bat_slash},
    {"res/sound_new/player_call_horse.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_player_call_horse},
    {"res/sound_new/player_got_hit.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_player_got_hit},
    {"res/sound_new/player_got_hit_01.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_player_got_hit_01},
    {"res/sound_new/player_got_hit_02.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_player_got_hit_02},
    {"res/sound_new/player_got_hit_03.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_player_got_hit_03},
    {"res/sound_new/player_hammer_hit.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_player_hammer_hit},
    {"res/sound_new/player_hammer_lift_01.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_player_hammer_lift_01},
    {"res/sound_new/player_hammer_lift_02.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_player_hammer_lift_02},
    {"res/sound_new/player_hammer_lift_03.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_player_hammer_lift_03},
    {"res/sound_new/player_lowhealth_end.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_player_lowhealth_end},
    {"res/sound_new/player_lowhealth_start.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_player_lowhealth_start},
    {"res/sound_new/player_ouch.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_player_ouch},
    {"res/sound_new/player_ouch_big.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_player_ouch_big},
    {"res/sound_new/player_punch.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_player_punch},
    {"res/sound_new/player_shield_raise.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_player_shield_raise},
    {"res/sound_new/player_sword_contact.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_player_sword_contact},
    {"res/sound_new/player_sword_contact_01.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_player_sword_contact_01},
    {"res/sound_new/player_sword_contact_02.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_player_sword_contact_02},
    {"res/sound_new/player_sword_contact_03.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_player_sword_contact_03},
    {"res/sound_new/player_sword_slash.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_player_sword_slash},
    {"res/sound_new/player_sword_swing.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_player_sword_swing},
    {"res/sound_new/shield_metal_hit_big.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_shield_metal_hit_big},
    {"res/sound_new/shield_metal_hit_slash.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_shield_metal_hit_slash},
    {"res/sound_new/shield_metal_hit_small.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_shield_metal_hit_small},
    {"res/sound_new/swallowgator_attack.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_swallowgator_attack},
    {"res/sound_new/swallowgator_death.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_swallowgator_death},
    {"res/sound_new/unlock.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_unlock},
    {"res/sound_new/vacuum.sound", ASSET_TYPE_SOUND, &gSnd_sound_new_vacuum},
    {"res/spear.texture", ASSET_TYPE_TEXTURE, &gTex_spear},
    {"res/spear_into_shield.particle", ASSET_TYPE_PARTICLE, &gPrt_spear_into_shield},
    {"res/spear_poisoned.texture", ASSET_TYPE_TEXTURE, &gTex_spear_poisoned},
    {"res/stun_overlay.texture", ASSET_TYPE_TEXTURE, &gTex_stun_overlay},
    {"res/summon_smoke.texture", ASSET_TYPE_TEXTURE, &gTex_summon_smoke},
    {"res/sword_onchill.texture", ASSET_TYPE_TEXTURE, &gTex_sword_onchill},
    {"res/sword_onfire.texture", ASSET_TYPE_TEXTURE, &gTex_sword_onfire},
    {"res/sword_onshock.texture", ASSET_TYPE_TEXTURE, &gTex_sword_onshock},
    {"res/titlescreen.texture", ASSET_TYPE_TEXTURE, &gTex_titlescreen},
    {"res/tooltip_box.texture", ASSET_TYPE_TEXTURE, &gTex_tooltip_box},
    {"res/ui/arrow_right.texture", ASSET_TYPE_TEXTURE, &gTex_ui_arrow_right},
    {"res/ui/arrow_split_down.texture", ASSET_TYPE_TEXTURE, &gTex_ui_arrow_split_down},
    {"res/ui/arrow_split_up.texture", ASSET_TYPE_TEXTURE, &gTex_ui_arrow_split_up},
    {"res/ui/arrow_up.texture", ASSET_TYPE_TEXTURE, &gTex_ui_arrow_up},
    {"res/ui/asterisk.texture", ASSET_TYPE_TEXTURE, &gTex_ui_asterisk},
    {"res/ui/bag_empty_closed.texture", ASSET_TYPE_TEXTURE, &gTex_ui_bag_empty_closed},
    {"res/ui/bag_empty_flap.texture", ASSET_TYPE_TEXTURE, &gTex_ui_bag_empty_flap},
    {"res/ui/bag_empty_open.texture", ASSET_TYPE_TEXTURE, &gTex_ui_bag_empty_open},
    {"res/ui/bag_full_closed.texture", ASSET_TYPE_TEXTURE, &gTex_ui_bag_full_closed},
    {"res/ui/bag_full_flap.texture", ASSET_TYPE_TEXTURE, &gTex_ui_bag_full_flap},
    {"res/ui/bag_full_open.texture", ASSET_TYPE_TEXTURE, &gTex_ui_bag_full_open},
    {"res/ui/bag_icon.texture", ASSET_TYPE_TEXTURE, &gTex_ui_bag_icon},
    {"res/ui/bottom_bar.texture", ASSET_TYPE_TEXTURE, &gTex_ui_bottom_bar},
    {"res/ui/buff_armor_decreased.texture", ASSET_TYPE_TEXTURE, &gTex_ui_buff_armor_decreased},
    {"res/ui/building_shop.texture", ASSET_TYPE_TEXTURE, &gTex_ui_building_shop},
    {"res/ui/candy_cost.texture", ASSET_TYPE_TEXTURE, &gTex_ui_candy_cost},
    {"res/ui/center_button_normal.texture", ASSET_TYPE_TEXTURE, &gTex_ui_center_button_normal},
    {"res/ui/center_button_over.texture", ASSET_TYPE_TEXTURE, &gTex_ui_center_button_over},
    {"res/ui/center_button_refresh.texture", ASSET_TYPE_TEXTURE, &gTex_ui_center_button_refresh},
    {"res/ui/center_button_shine.texture", ASSET_TYPE_TEXTURE, &gTex_ui_center_button_shine},
    {"res/ui/charge_bar_back.texture", ASSET_TYPE_TEXTURE, &gTex_ui_charge_bar_back},
    {"res/ui/charge_bar_back_small.texture", ASSET_TYPE_TEXTURE, &gTex_ui_charge_bar_back_small},
    {"res/ui/charge_bar_fill.texture", ASSET_TYPE_TEXTURE, &gTex_ui_charge_bar_fill},
    {"res/ui/charge_bar_fill_small.texture", ASSET_TYPE_TEXTURE, &gTex_ui_charge_bar_fill_small},
    {"res/ui/check.texture", ASSET_TYPE_TEXTURE, &gTex_ui_check},
    {"res/ui/coming_soon.texture", ASSET_TYPE_TEXTURE, &gTex_ui_coming_soon},
    {"res/ui/completed.texture", ASSET_TYPE_TEXTURE, &gTex_ui_completed},
    {"res/ui/dagger2_ball.texture", ASSET_TYPE_TEXTURE, &gTex_ui_dagger2_ball},
    {"res/ui/dagger2_power.texture", ASSET_TYPE_TEXTURE, &gTex_ui_dagger2_power},
    {"res/ui/dagger2_track.texture", ASSET_TYPE_TEXTURE, &gTex_ui_dagger2_track},
    {"res/ui/dagger2_track_dark_left.texture", ASSET_TYPE_TEXTURE, &gTex_ui_dagger2_track_dark_left},
    {"res/ui/dagger2_track_dark_right.texture", ASSET_TYPE_TEXTURE, &gTex_ui_dagger2_track_dark_right},
    {"res/ui/dagger2_track_green_left.texture", ASSET_TYPE_TEXTURE, &gTex_ui_dagger2_track_green_left},
    {"res/ui/dagger2_track_green_right.texture", ASSET_TYPE_TEXTURE, &gTex_ui_dagger2_track_green_right},
    {"res/ui/dagger_bar.texture", ASSET_TYPE_TEXTURE, &gTex_ui_dagger_bar},
    {"res/ui/dagger_meter.texture", ASSET_TYPE_TEXTURE, &gTex_ui_dagger_meter},
    {"res/ui/dagger_meter_full.texture", ASSET_TYPE_TEXTURE, &gTex_ui_dagger_meter_full},
    {"res/ui/damage_charsheet.texture", ASSET_TYPE_TEXTURE, &gTex_ui_damage_charsheet},
    {"res/ui/damage_charsheet_half.texture", ASSET_TYPE_TEXTURE, &gTex_ui_damage_charsheet_half},
    {"res/ui/danger.texture", ASSET_TYPE_TEXTURE, &gTex_ui_danger},
    {"res/ui/dragon_power_bar.texture", ASSET_TYPE_TEXTURE, &gTex_ui_dragon_power_bar},
    {"res/ui/exclamation.texture", ASSET_TYPE_TEXTURE, &gTex_ui_exclamation},
    {"res/ui/fireberry_cost.texture", ASSET_TYPE_TEXTURE, &gTex_ui_fireberry_cost},
    {"res/ui/fireberry_on_meter.texture", ASSET_TYPE_TEXTURE, &gTex_ui_fireberry_on_meter},
    {"res/ui/fireberry_spot.texture", ASSET_TYPE_TEXTURE, &gTex_ui_fireberry_spot},
    {"res/ui/formation_selection.texture", ASSET_TYPE_TEXTURE, &gTex_ui_formation_selection},
    {"res/ui/game_over.texture", ASSET_TYPE_TEXTURE, &gTex_ui_game_over},
    {"res/ui/hammer_ball.texture", ASSET_TYPE_TEXTURE, &gTex_ui_hammer_ball},
    {"res/ui/hammer_button_charge.texture", ASSET_TYPE_TEXTURE, &gTex_ui_hammer_button_charge},
    {"res/ui/hammer_button_charge_shine.texture", ASSET_TYPE_TEXTURE, &gTex_ui_hammer_button_charge_shine},
    {"res/ui/hammer_button_normal.texture", ASSET_TYPE_TEXTURE, &gTex_ui_hammer_button_normal},
    {"res/ui/hammer_button_over.texture", ASSET_TYPE_TEXTURE, &gTex_ui_hammer_button_over},
    {"res/ui/hammer_button_refresh.texture", ASSET_TYPE_TEXTURE, &gTex_ui_hammer_button_refresh},
    {"res/ui/hammer_button_shine.texture", ASSET_TYPE_TEXTURE, &gTex_ui_hammer_button_shine},
    {"res/ui/hammer_icon.texture", ASSET_TYPE_TEXTURE, &gTex_ui_hammer_icon},
    {"res/ui/hammer_meter.texture", ASSET_TYPE_TEXTURE, &gTex_ui_hammer_meter},
    {"res/ui/heart_charsheet.texture", ASSET_TYPE_TEXTURE, &gTex_ui_heart_charsheet},
    {"res/ui/item_box.texture", ASSET_TYPE_TEXTURE, &gTex_ui_item_box},
    {"res/ui/item_box_removed.texture", ASSET_TYPE_TEXTURE, &gTex_ui_item_box_removed},
    {"res/ui/item_box_selection.texture", ASSET_TYPE_TEXTURE, &gTex_ui_item_box_selection},
    {"res/ui/item_marked_keep.texture", ASSET_TYPE_TEXTURE, &gTex_ui_item_marked_keep},
    {"res/ui/item_marked_keep_over.texture", ASSET_TYPE_TEXTURE, &gTex_ui_item_marked_keep_over},
    {"res/ui/item_marked_sell.texture", ASSET_TYPE_TEXTURE, &gTex_ui_item_marked_sell},
    {"res/ui/item_marked_sell_over.texture", ASSET_TYPE_TEXTURE, &gTex_ui_item_marked_sell_over},
    {"res/ui/kid_head_batter.texture", ASSET_TYPE_TEXTURE, &gTex_ui_kid_head_batter},
    {"res/ui/kid_health_bar.texture", ASSET_TYPE_TEXTURE, &gTex_ui_kid_health_bar},
    {"res/ui/mana_bank.texture", ASSET_TYPE_TEXTURE, &gTex_ui_mana_bank},
    {"res/ui/mana_bar_back.texture", ASSET_TYPE_TEXTURE, &gTex_ui_mana_bar_back},
    {"res/ui/mana_bar_front.texture", ASSET_TYPE_TEXTURE, &gTex_ui_mana_bar_front},
    {"res/ui/mana_potion_small.texture", ASSET_TYPE_TEXTURE, &gTex_ui_mana_potion_small},
    {"res/ui/map_castle.texture", ASSET_TYPE_TEXTURE, &gTex_ui_map_castle},
    {"res/ui/map_complete.texture", ASSET_TYPE_TEXTURE, &gTex_ui_map_complete},
    {"res/ui/map_farm.texture", ASSET_TYPE_TEXTURE, &gTex_ui_map_farm},
    {"res/ui/map_magic_outline.texture", ASSET_TYPE_TEXTURE, &gTex_ui_map_magic_outline},
    {"res/ui/map_tent.texture", ASSET_TYPE_TEXTURE, &gTex_ui_map_tent},
    {"res/ui/maps_icon.texture", ASSET_TYPE_TEXTURE, &gTex_ui_maps_icon},
    {"res/ui/mission.flanim", ASSET_TYPE_FLANIM, &gFla_ui_mission},
    {"res/ui/mission_glow.texture", ASSET_TYPE_TEXTURE, &gTex_ui_mission_glow},
    {"res/ui/mission_icon_bat.texture", ASSET_TYPE_TEXTURE, &gTex_ui_mission_icon_bat},
    {"res/ui/mission_icon_candy.texture", ASSET_TYPE_TEXTURE, &gTex_ui_mission_icon_candy},
    {"res/ui/mission_icon_diamond.texture", ASSET_TYPE_TEXTURE, &gTex_ui_mission_icon_diamond},
    {"res/ui/mission_icon_heart.texture", ASSET_TYPE_TEXTURE, &gTex_ui_mission_icon_heart},
    {"res/ui/mission_icon_ogre.texture", ASSET_TYPE_TEXTURE, &gTex_ui_mission_icon_ogre},
    {"res/ui/mission_icon_skeleton.texture", ASSET_TYPE_TEXTURE, &gTex_ui_mission_icon_skeleton},
    {"res/ui/mission_icon_wizard.texture", ASSET_TYPE_TEXTURE, &gTex_ui_mission_icon_wizard},
    {"res/ui/mission_item_box.texture", ASSET_TYPE_TEXTURE, &gTex_ui_mission_item_box},
    {"res/ui/misson_box.texture", ASSET_TYPE_TEXTURE, &gTex_ui_misson_box},
    {"res/ui/move_arrows.texture", ASSET_TYPE_TEXTURE, &gTex_ui_move_arrows},
    {"res/ui/move_back.texture", ASSET_TYPE_TEXTURE, &gTex_ui_move_back},
    {"res/ui/orange_button_normal.texture", ASSET_TYPE_TEXTURE, &gTex_ui_orange_button_normal},
    {"res/ui/panel_box.texture", ASSET_TYPE_TEXTURE, &gTex_ui_panel_box},
    {"res/ui/quest_background.texture", ASSET_TYPE_TEXTURE, &gTex_ui_quest_background},
    {"res/ui/quest_complete.texture", ASSET_TYPE_TEXTURE, &gTex_ui_quest_complete},
    {"res/ui/quest_dialog.texture", ASSET_TYPE_TEXTURE, &gTex_ui_quest_dialog},
    {"res/ui/quest_item_box.texture", ASSET_TYPE_TEXTURE, &gTex_ui_quest_item_box},
    {"res/ui/resource_bar_back.texture", ASSET_TYPE_TEXTURE, &gTex_ui_resource_bar_back},
    {"res/ui/resource_bar_front.texture", ASSET_TYPE_TEXTURE, &gTex_ui_resource_bar_front},
    {"res/ui/resource_bar_front_overcharge.texture", ASSET_TYPE_TEXTURE, &gTex_ui_resource_bar_front_overcharge},
    {"res/ui/run_away_button.texture", ASSET_TYPE_TEXTURE, &gTex_ui_run_away_button},
    {"res/ui/scroll_back.texture", ASSET_TYPE_TEXTURE, &gTex_ui_scroll_back},
    {"res/ui/scroll_charge.texture", ASSET_TYPE_TEXTURE, &gTex_ui_scroll_charge},
    {"res/ui/scroll_conjure_gold.texture", ASSET_TYPE_TEXTURE, &gTex_ui_scroll_conjure_gold},
    {"res/ui/scroll_fireball.texture", ASSET_TYPE_TEXTURE, &gTex_ui_scroll_fireball},
    {"res/ui/scroll_heal.texture", ASSET_TYPE_TEXTURE, &gTex_ui_scroll_heal},
    {"res/ui/scroll_life_steal.texture", ASSET_TYPE_TEXTURE, &gTex_ui_scroll_life_steal},
    {"res/ui/scroll_over.texture", ASSET_TYPE_TEXTURE, &gTex_ui_scroll_over},
    {"res/ui/scroll_refresh.texture", ASSET_TYPE_TEXTURE, &gTex_ui_scroll_refresh},
    {"res/ui/scroll_sleeping.texture", ASSET_TYPE_TEXTURE, &gTex_ui_scroll_sleeping},
    {"res/ui/section_box.texture", ASSET_TYPE_TEXTURE, &gTex_ui_section_box},
    {"res/ui/shield_icon.texture", ASSET_TYPE_TEXTURE, &gTex_ui_shield_icon},
    {"res/ui/shopkeeper.texture", ASSET_TYPE_TEXTURE, &gTex_ui_shopkeeper},
    {"res/ui/slash_icon.texture", ASSET_TYPE_TEXTURE, &gTex_ui_slash_icon},
    {"res/ui/spellbook.texture", ASSET_TYPE_TEXTURE, &gTex_ui_spellbook},
    {"res/ui/splash_at_start.texture", ASSET_TYPE_TEXTURE, &gTex_ui_splash_at_start},
    {"res/ui/splash_one_life.texture", ASSET_TYPE_TEXTURE, &gTex_ui_splash_one_life},
    {"res/ui/store_icon.texture", ASSET_TYPE_TEXTURE, &gTex_ui_store_icon},
    {"res/ui/tab_button.texture", ASSET_TYPE_TEXTURE, &gTex_ui_tab_button},
    {"res/ui/tab_button_over.texture", ASSET_TYPE_TEXTURE, &gTex_ui_tab_button_over},
    {"res/ui/tab_button_selected.texture", ASSET_TYPE_TEXTURE, &gTex_ui_tab_button_selected},
    {"res/ui/tab_exclamation.texture", ASSET_TYPE_TEXTURE, &gTex_ui_tab_exclamation},
    {"res/ui/tooltip_armor_extra.texture", ASSET_TYPE_TEXTURE, &gTex_ui_tooltip_armor_extra},
    {"res/ui/tooltip_armor_one.texture", ASSET_TYPE_TEXTURE, &gTex_ui_tooltip_armor_one},
    {"res/ui/tooltip_box.texture", ASSET_TYPE_TEXTURE, &gTex_ui_tooltip_box},
    {"res/ui/tooltip_box_no_shadow.texture", ASSET_TYPE_TEXTURE, &gTex_ui_tooltip_box_no_shadow},
    {"res/ui/tooltip_candy.texture", ASSET_TYPE_TEXTURE, &gTex_ui_tooltip_candy},
    {"res/ui/tooltip_health_eigth.texture", ASSET_TYPE_TEXTURE, &gTex_ui_tooltip_health_eigth},
    {"res/ui/tooltip_health_half.texture", ASSET_TYPE_TEXTURE, &gTex_ui_tooltip_health_half},
    {"res/ui/tooltip_health_one.texture", ASSET_TYPE_TEXTURE, &gTex_ui_tooltip_health_one},
    {"res/ui/tooltip_health_quarter.texture", ASSET_TYPE_TEXTURE, &gTex_ui_tooltip_health_quarter},
    {"res/ui/tooltip_mana_berry.texture", ASSET_TYPE_TEXTURE, &gTex_ui_tooltip_mana_berry},
    {"res/ui/town_background.texture", ASSET_TYPE_TEXTURE, &gTex_ui_town_background},
    {"res/ui/town_background2.texture", ASSET_TYPE_TEXTURE, &gTex_ui_town_background2},
    {"res/ui/unit_selection_circle.texture", ASSET_TYPE_TEXTURE, &gTex_ui_unit_selection_circle},
    {"res/ui/vacuum.texture", ASSET_TYPE_TEXTURE, &gTex_ui_vacuum},
    {"res/ui/watch_out_black.texture", ASSET_TYPE_TEXTURE, &gTex_ui_watch_out_black},
    {"res/ui/watch_out_yellow.texture", ASSET_TYPE_TEXTURE, &gTex_ui_watch_out_yellow},
    {"res/ui/wubbet_target.texture", ASSET_TYPE_TEXTURE, &gTex_ui_wubbet_target},
    {"res/ui/yellow_button_cost.texture", ASSET_TYPE_TEXTURE, &gTex_ui_yellow_button_cost},
    {"res/ui/yellow_button_normal.texture", ASSET_TYPE_TEXTURE, &gTex_ui_yellow_button_normal},
    {"res/ui/yellow_button_over.texture", ASSET_TYPE_TEXTURE, &gTex_ui_yellow_button_over},
    {"res/ui/yellow_button_refresh.texture", ASSET_TYPE_TEXTURE, &gTex_ui_yellow_button_refresh},
    {"res/ui/yellow_button_shine.texture", ASSET_TYPE_TEXTURE, &gTex_ui_yellow_button_shine},
    {"res/vase.texture", ASSET_TYPE_TEXTURE, &gTex_vase},
    {"res/vase_open.texture", ASSET_TYPE_TEXTURE, &gTex_vase_open},
    {"res/warning_icon.texture", ASSET_TYPE_TEXTURE, &gTex_warning_icon},
    {"res/weapon_1x.texture", ASSET_TYPE_TEXTURE, &gTex_weapon_1x},
    {"res/weapon_1x_b.texture", ASSET_TYPE_TEXTURE, &gTex_weapon_1x_b},
    {"res/weapon_2x.texture", ASSET_TYPE_TEXTURE, &gTex_weapon_2x},
    {"res/weapon_3x.texture", ASSET_TYPE_TEXTURE, &gTex_weapon_3x},
    {"res/weapon_3x_b.texture", ASSET_TYPE_TEXTURE, &gTex_weapon_3x_b},
    {"res/weapon_5x.texture", ASSET_TYPE_TEXTURE, &gTex_weapon_5x},
    {"res/world/background.texture", ASSET_TYPE_TEXTURE, &gTex_world_background},
    {"res/world/banner.texture", ASSET_TYPE_TEXTURE, &gTex_world_banner},
    {"res/world/boss_swalligator.texture", ASSET_TYPE_TEXTURE, &gTex_world_boss_swalligator},
    {"res/world/boss_wizard.texture", ASSET_TYPE_TEXTURE, &gTex_world_boss_wizard},
    {"res/world/castle.texture", ASSET_TYPE_TEXTURE, &gTex_world_castle},
    {"res/world/cave.texture", ASSET_TYPE_TEXTURE, &gTex_world_cave},
    {"res/world/cave1/full_map.texture", ASSET_TYPE_TEXTURE, &gTex_world_cave1_full_map},
    {"res/world/cave1/mask_room2.texture", ASSET_TYPE_TEXTURE, &gTex_world_cave1_mask_room2},
    {"res/world/cave1/mask_room3.texture", ASSET_TYPE_TEXTURE, &gTex_world_cave1_mask_room3},
    {"res/world/cave1/mask_room4.texture", ASSET_TYPE_TEXTURE, &gTex_world_cave1_mask_room4},
    {"res/world/cave1/mask_room5.texture", ASSET_TYPE_TEXTURE, &gTex_world_cave1_mask_room5},
    {"res/world/cave1/mask_room6.texture", ASSET_TYPE_TEXTURE, &gTex_world_cave1_mask_room6},
    {"res/world/cave1/mask_room7.texture", ASSET_TYPE_TEXTURE, &gTex_world_cave1_mask_room7},
    {"res/world/cave1/mask_room8.texture", ASSET_TYPE_TEXTURE, &gTex_world_cave1_mask_room8},
    {"res/world/cave1/mask_room9.texture", ASSET_TYPE_TEXTURE, &gTex_world_cave1_mask_room9},
    {"res/world/cave2/full_map.texture", ASSET_TYPE_TEXTURE, &gTex_world_cave2_full_map},
    {"res/world/cave2/mask_room2.texture", ASSET_TYPE_TEXTURE, &gTex_world_cave2_mask_room2},
    {"res/world/cave2/mask_room3.texture", ASSET_TYPE_TEXTURE, &gTex_world_cave2_mask_room3},
    {"res/world/cave_checked.texture", ASSET_TYPE_TEXTURE, &gTex_world_cave_checked},
    {"res/world/chest_gold.texture", ASSET_TYPE_TEXTURE, &gTex_world_chest_gold},
    {"res/world/chest_grey.texture", ASSET_TYPE_TEXTURE, &gTex_world_chest_grey},
    {"res/world/dot_checked.texture", ASSET_TYPE_TEXTURE, &gTex_world_dot_checked},
    {"res/world/dot_chest.texture", ASSET_TYPE_TEXTURE, &gTex_world_dot_chest},
    {"res/world/exclamation_point.texture", ASSET_TYPE_TEXTURE, &gTex_world_exclamation_point},
    {"res/world/flag_checked.texture", ASSET_TYPE_TEXTURE, &gTex_world_flag_checked},
    {"res/world/flag_chest.texture", ASSET_TYPE_TEXTURE, &gTex_world_flag_chest},
    {"res/world/flag_chest2.texture", ASSET_TYPE_TEXTURE, &gTex_world_flag_chest2},
    {"res/world/gravestone.texture", ASSET_TYPE_TEXTURE, &gTex_world_gravestone},
    {"res/world/home_icon.texture", ASSET_TYPE_TEXTURE, &gTex_world_home_icon},
    {"res/world/map_icon.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icon},
    {"res/world/map_icon_completed.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icon_completed},
    {"res/world/map_icon_next.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icon_next},
    {"res/world/map_icons/castle_dark.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_castle_dark},
    {"res/world/map_icons/desert_castle.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_desert_castle},
    {"res/world/map_icons/desert_castle_completed.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_desert_castle_completed},
    {"res/world/map_icons/desert_oasis.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_desert_oasis},
    {"res/world/map_icons/desert_oasis_completed.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_desert_oasis_completed},
    {"res/world/map_icons/desert_pyramid.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_desert_pyramid},
    {"res/world/map_icons/desert_pyramid_complete.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_desert_pyramid_complete},
    {"res/world/map_icons/desert_snakecave.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_desert_snakecave},
    {"res/world/map_icons/desert_snakecave_completed.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_desert_snakecave_completed},
    {"res/world/map_icons/field_farmhouse.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_field_farmhouse},
    {"res/world/map_icons/field_farmhouse_completed.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_field_farmhouse_completed},
    {"res/world/map_icons/fields_orctent.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_fields_orctent},
    {"res/world/map_icons/fields_orctent_completed.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_fields_orctent_completed},
    {"res/world/map_icons/forest_castle_dark.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_forest_castle_dark},
    {"res/world/map_icons/forest_castle_dark_completed.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_forest_castle_dark_completed},
    {"res/world/map_icons/forest_mine.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_forest_mine},
    {"res/world/map_icons/forest_mine_completed.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_forest_mine_completed},
    {"res/world/map_icons/map_icon_world_serpentsands.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_map_icon_world_serpentsands},
    {"res/world/map_icons/spider_pumpkin.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_spider_pumpkin},
    {"res/world/map_icons/town.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_town},
    {"res/world/map_icons/undersea_sunkencity.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_undersea_sunkencity},
    {"res/world/map_icons/undersea_sunkenship.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_undersea_sunkenship},
    {"res/world/map_icons/undersea_sunkenturtle.texture", ASSET_TYPE_TEXTURE, &gTex_world_map_icons_undersea_sunkenturtle},
    {"res/world/new_adventure_sign.texture", ASSET_TYPE_TEXTURE, &gTex_world_new_adventure_sign},
    {"res/world/particle_open.texture", ASSET_TYPE_TEXTURE, &gTex_world_particle_open},
    {"res/world/particle_open2.particle", ASSET_TYPE_PARTICLE, &gPrt_world_particle_open2},
    {"res/world/particle_open2.texture", ASSET_TYPE_TEXTURE, &gTex_world_particle_open2},
    {"res/world/particle_open3.particle", ASSET_TYPE_PARTICLE, &gPrt_world_particle_open3},
    {"res/world/popup_back.texture", ASSET_TYPE_TEXTURE, &gTex_world_popup_back},
    {"res/world/road.texture", ASSET_TYPE_TEXTURE, &gTex_world_road},
    {"res/zzz.texture", ASSET_TYPE_TEXTURE, &gTex_zzz},
    {"sys/debugfont-0.texture", ASSET_TYPE_TEXTURE, &gTex_sys_debugfont_0},
    {"sys/debugfont.font", ASSET_TYPE_FONT, &gFnt_sys_debugfont},
    {"sys/simplematerial.material", ASSET_TYPE_MATERIAL, &gMat_sys_simplematerial},
    {"sys/solidcolor.material", ASSET_TYPE_MATERIAL, &gMat_sys_solidcolor},
    {"sys/sprite.material", ASSET_TYPE_MATERIAL, &gMat_sys_sprite},
    {"sys/sprite.shader", ASSET_TYPE_SHADER, &gShd_sys_sprite},
    {"sys/white_pixel.texture", ASSET_TYPE_TEXTURE, &gTex_sys_white_pixel},
};

// Takes no arguments and returns nothing: its whole result is the new values in the globals. The
// null initialisers above are constants, applied before any run-time initialisation, so they can't
// overwrite what is stored here. Running it again repeats each lookup and overwrites each handle,
// but code that copied a handle's value earlier keeps the old pointer. There is no locking, so
// don't run it while another thread reads the handles.
void GameAssetsBind()
{
    // The table is const, but ppHandle points at a handle that isn't, so writing through it is
    // allowed. For the first row the loop looks up "res/arrow.texture" as ASSET_TYPE_TEXTURE and
    // puts the result in gTex_arrow. Whatever the lookup returns is stored unchecked, and the loop
    // goes on to the next row regardless. Rows don't depend on each other, so their order doesn't
    // affect the result.
    for (const GameAssetRow& row : gGameAssetRows)
        *row.ppHandle = AssetPtrFromPath(row.path, row.assetType);
}

// Handles are bound before the program's own start-up code runs.
static const bool sGameAssetsBound = (GameAssetsBind(), true);
