ardour {
	["type"]    = "dsp",
	name        = "Zeph Test Held Note",
	category    = "Utility",
	license     = "MIT",
	author      = "Tamsor Audio",
	description = [[Starts MIDI A3 (220 Hz) a tenth of a second into each roll from the session start, and holds it.]]
}

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 } }
end

-- Keyed to the transport position, not to the first cycle nor to the roll's first cycle: the
-- engine runs long before an export rolls, and the host may still be settling the chain as the
-- roll begins.
local start = 0
local sent = false

function dsp_init (rate)
	start = math.floor (rate / 10)
end

function dsp_run (_, _, n_samples)
	if not Session:transport_rolling () then
		sent = false
		return
	end
	local position = Session:transport_sample ()
	if position + n_samples <= start then
		sent = false
	elseif not sent then
		midiout[1] = { time = math.max (1, start - position + 1), data = { 0x90, 57, 100 } }
		sent = true
	end
end
