# DATA STREAM A225: the 6.5 L diesel truck PCM (L49, L56, L65) of 1994-95, 8192 baud.
# Message 0 holds only the malfunction words; the engine's values are in messages 1
# and 2. Message 1 has the more of them a technician reads (throttle and pedal,
# boost sensor, EGR, wastegate, battery, the cruise and brake switches; message 2
# has air temperature, baro and the transmission), so the system polls it:
# F4 57 01 01 B3 (set 24), reply F4 90 01, the message number 01 and 57 data bytes.
# Frame byte 0 is the message number, byte k data word k.
A225_M1 = [V(0, 0)] + [V(0, 0)] * 57
A225_M1[2] = V(4, 18)       # ADVVIGRW, VOLTS = N/10
A225_M1[3] = V(29, 146)     # ADVCPRW, compressor (boost) pressure sensor, VOLTS = N * 5/255
A225_M1[15] = B({0: (1, 103)})                                  # cruise on/off switch, 1 = ON
A225_M1[16] = B({0: (3, 34), 1: (1, 112), 6: (3, 104), 7: (3, 105)})  # crank, brake, SCSW, RASW
A225_M1[17] = V(124, 30)    # EGVDKPA, KPA = N * .5
A225_M1[18] = V(6, 74)      # WGWPWDC, % DC = N/2.56
A225_M1[26] = V(29, 89)     # ADVPP1F, pedal position 1, VOLTS = N * 5/255
A225_M1[29] = V(6, 67)      # ADVTHROT, %TPS = N/2.56
A225_M1[31] = V(124, 29)    # ADVEGR, KPA = N * .5
A225_M1[35] = B({3: (1, 123)})                                  # check engine lamp, 1 = ON
A225_M1[43] = B({1: (1, 138)})                                  # A/C compressor engaged
A225_M1[44] = P(2)
A225_M1[45] = P(1)
A225_M1[51] = V(6, 82)      # EGWPWP, %DC = N/2.56
ship('A225', 'P225', 'RS', A225_M1, link=5, modes=4, messages=24, frame=58,
     note='DATA STREAM A225, 8192 baud, poll F4 57 01 01 B3 (message 1), reply F4 90 01 + 58\n'
          'bytes (the message number 01, then message 1). Message set 24, the plain poll for\n'
          'message 1: message 0 holds only the malfunction words, and message 1 gives more of\n'
          'the values a technician reads than message 2 (throttle and pedal, boost sensor, EGR,\n'
          'wastegate, battery, switches; message 2: air temperature, baro, transmission). The\n'
          'document gives no mode 8 and no line master: the PCM answers without a silence first.\n'
          'Shipped: battery N/10 (code 4), the boost sensor volts of word 3 N*5/255 (code 29, as\n'
          'MAP sensor volts: the document\'s codes 31 and 33 name it the manifold air pressure\n'
          'sensor; turbo engines S and F only), pedal 1 volts N*5/255 (code 29, the throttle\n'
          'sensor), throttle % N/2.56 (code 6), EGR desired and actual kPa N*.5 (code 124),\n'
          'wastegate and EGR duty N/2.56 (code 6); the switches whose sense the document states\n'
          'and a field names (cruise on/off, crank, brake, set/coast, resume/accel, check engine\n'
          'lamp, A/C compressor).\n'
          'Left out: coolant (two tables chosen by word 35 bit 0, and no catalogue code reads a\n'
          'range bit 34 bytes after its field), engine and desired idle speed (N*18.75 RPM) and\n'
          'vehicle and cruise speeds (N*.5 MPH): no catalogue code shows them; fuel and air\n'
          'temperature (their tables are 47 C and more from the nearest catalogue table); boost\n'
          'kPa (N*1, N*1.36), baro ((MSB+10.33)/2.71), injection timing (N*.1 degrees), fuel\n'
          'pump angle, closure time and run time (16-bit, no code of their scale); fuel rates,\n'
          'glow plug volts, the 3-2 downshift duty, pedal 2 and 3 ((256-N)*5/255) and the counts\n'
          '(no field name or no code); the mode, port and status words (no field for their bits).\n'
          'No trouble codes: they are in message 0, which this poll does not ask for. No erase:\n'
          'a plain poll sends no clear command.')
