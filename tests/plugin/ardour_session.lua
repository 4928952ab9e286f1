-- Run by ardour_render.sh under ardour7-lua, each mode in a fresh process.
-- ZEPH_MODE=create: a session holding the instrument behind a held-note generator, retuned +7
--   semitones and saved that way; then, unsaved, back to no transposition and exported ("untuned").
-- ZEPH_MODE=reload: that session opened again and exported as the host restored it ("reloaded").
-- One export per process, as the last step: Ardour 7.3 can corrupt its heap after a scripted
-- export (see ardour_render.sh), so nothing that matters may come after one.
local dir = os.getenv ("ZEPH_SESSION_DIR")
local takes = os.getenv ("ZEPH_TAKES_DIR")
local mode = os.getenv ("ZEPH_MODE")
local rate = 48000

-- The plug-in's parameters as the host numbers them (layout order) and sees them (normalised).
local course, air, tune, space = 1, 12, 16, 18
local single = 0.0
-- "tune" spans -12 .. +12 st on a skewed range whose midpoint is -1 st.
local function tune_normalised (semitones)
	return ((semitones + 12) / 24) ^ (math.log (0.5) / math.log (11 / 24))
end

local function export (name)
	local e = Session:simple_export ()
	e:set_folder (takes)
	e:set_name (name)
	assert (e:set_preset (os.getenv ("ZEPH_EXPORT_PRESET")), "no export preset")
	e:set_range (0, 2 * rate)
	assert (e:run_export (), "export failed")
end

local function set (insert, index, value)
	assert (ARDOUR.LuaAPI.set_plugin_insert_param (insert, index, value), "parameter " .. index .. " not set")
end

AudioEngine:set_backend ("None (Dummy)", "", "")

if mode == "create" then
	assert (create_session (dir, "zeph", rate), "no session")
	local info = ARDOUR.LuaAPI.new_plugin_info ("Tamsor Zeph", ARDOUR.PluginType.VST3)
	assert (not info:isnil (), "Tamsor Zeph is not among the host's VST3 plug-ins")
	local track = Session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
		ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2), true, info, nil, nil, 1, "Zeph",
		ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false):front ()
	local instrument = track:nth_plugin (0):to_insert ()
	assert (not instrument:isnil (), "the track has no instrument")
	local note = ARDOUR.LuaAPI.new_luaproc (Session, "Zeph Test Held Note")
	assert (not note:isnil (), "no note generator")
	assert (track:add_processor_by_index (note, 0, nil, true) == 0, "the generator does not fit before the instrument")

	-- One string per note, no dry wind noise nor reverb: a clean pitch to measure.
	set (instrument, course, single)
	set (instrument, air, 0.0)
	set (instrument, space, 0.0)
	set (instrument, tune, tune_normalised (7))
	assert (Session:save_state ("", false, false, false, false, false) == 0, "session not saved")

	set (instrument, tune, tune_normalised (0))
	export ("untuned")
else
	assert (load_session (dir, "zeph"), "session not loaded")
	export ("reloaded")
end

print ("zeph: finished")
io.stdout:flush ()
close_session ()
quit ()
